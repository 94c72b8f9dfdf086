package games.riversweep;

import android.os.Build;
import android.view.HapticFeedbackConstants;
import android.view.View;
import android.view.WindowInsets;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity running the native library "main", kept immersive, with the two
 * calls the native side makes through JNI: a haptic pulse on the game's view and the safe-area insets.
 */
public class RiverSweepActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "main"};
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE);
    }

    /** A short pulse of the given strength (0 light, 1 medium, 2 heavy). */
    public static void performHaptic(final int strength) {
        performHaptic(strength >= 2 ? HapticFeedbackConstants.LONG_PRESS
                : strength == 1 ? HapticFeedbackConstants.VIRTUAL_KEY
                                : HapticFeedbackConstants.KEYBOARD_TAP,
                HapticFeedbackConstants.FLAG_IGNORE_GLOBAL_SETTING);
    }

    /**
     * Called from native code, on SDL's thread: the system's haptic feedback of the given constant and flags
     * on the game's view, performed on the UI thread, the only thread that may touch a view.
     */
    public static void performHaptic(final int constant, final int flags) {
        final SDLActivity activity = (SDLActivity) getContext();
        if (activity == null) return;
        activity.runOnUiThread(() -> activity.getWindow().getDecorView().performHapticFeedback(constant, flags));
    }

    /** Called from native code: the safe-area insets in pixels, {top, bottom, left, right}. */
    public static int[] safeAreaInsets() {
        final SDLActivity activity = (SDLActivity) getContext();
        if (activity == null || Build.VERSION.SDK_INT < Build.VERSION_CODES.P) return new int[] {0, 0, 0, 0};
        final WindowInsets insets = activity.getWindow().getDecorView().getRootWindowInsets();
        if (insets == null || insets.getDisplayCutout() == null) return new int[] {0, 0, 0, 0};
        return new int[] {insets.getDisplayCutout().getSafeInsetTop(), insets.getDisplayCutout().getSafeInsetBottom(),
                          insets.getDisplayCutout().getSafeInsetLeft(), insets.getDisplayCutout().getSafeInsetRight()};
    }
}
