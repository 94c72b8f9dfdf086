// The Android side of HapticBridge: the system's haptic feedback, asked of the activity over JNI, which
// performs it on the game's view on its UI thread. Compiled only for Android.
#if defined(__ANDROID__)
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/HapticBridge.h"

namespace engine {

using android::Env;
using android::Failed;

namespace {

int StaticInt(JNIEnv* env, jclass type, const char* field) {
    const jfieldID id = env->GetStaticFieldID(type, field, "I");
    if (Failed(env) || !id) return 0;
    const jint value = env->GetStaticIntField(type, id);
    return Failed(env) ? 0 : static_cast<int>(value);
}

} // namespace

HapticBridge::Constants HapticBridge::ReadConstants() {
    Constants constants;
    JNIEnv* env = Env();
    if (!env) return constants;
    jclass type = env->FindClass("android/view/HapticFeedbackConstants");
    if (Failed(env) || !type) return constants;
    constants.keyboardTap = StaticInt(env, type, "KEYBOARD_TAP");
    constants.virtualKey = StaticInt(env, type, "VIRTUAL_KEY");
    constants.ignoreGlobalSettings = StaticInt(env, type, "FLAG_IGNORE_GLOBAL_SETTING");
    env->DeleteLocalRef(type);
    return constants;
}

bool HapticBridge::Perform(int feedbackConstant, int flags) {
    Record(feedbackConstant, flags);
    JNIEnv* env = Env();
    if (!env) return false;
    jclass type = android::ActivityClass(env);
    if (!type) return false;
    // The activity posts the pulse to its UI thread; true means it was handed over.
    const jmethodID perform = env->GetStaticMethodID(type, "performHaptic", "(II)V");
    bool handed = false;
    if (!Failed(env) && perform) {
        env->CallStaticVoidMethod(type, perform, static_cast<jint>(feedbackConstant),
                                  static_cast<jint>(flags));
        handed = !Failed(env);
    }
    env->DeleteLocalRef(type);
    return handed;
}

} // namespace engine
#endif
