// The Android side of HapticBridge: the view's own haptic feedback through JNI. Compiled only for Android.
#if defined(__ANDROID__)
#include "engine/core/Log.h"
#include "engine/platform/HapticBridge.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace engine {

namespace {

JNIEnv* Env() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

// A pending Java exception would abort the next JNI call; it is cleared and the request counts as failed.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

int StaticInt(JNIEnv* env, jclass type, const char* field) {
    const jfieldID id = env->GetStaticFieldID(type, field, "I");
    if (Failed(env) || !id) return 0;
    const jint value = env->GetStaticIntField(type, id);
    return Failed(env) ? 0 : static_cast<int>(value);
}

// The activity's decor view, held as a global reference for the whole run; nullptr when it cannot be had.
jobject PlayerView(JNIEnv* env) {
    static jobject view = nullptr;
    if (view) return view;
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return nullptr;
    jclass activityType = env->GetObjectClass(activity);
    const jmethodID getWindow = env->GetMethodID(activityType, "getWindow", "()Landroid/view/Window;");
    jobject window = getWindow ? env->CallObjectMethod(activity, getWindow) : nullptr;
    if (!Failed(env) && window) {
        jclass windowType = env->GetObjectClass(window);
        const jmethodID getDecorView = env->GetMethodID(windowType, "getDecorView", "()Landroid/view/View;");
        jobject decor = getDecorView ? env->CallObjectMethod(window, getDecorView) : nullptr;
        if (!Failed(env) && decor) {
            view = env->NewGlobalRef(decor);
            env->DeleteLocalRef(decor);
        }
        env->DeleteLocalRef(windowType);
        env->DeleteLocalRef(window);
    }
    env->DeleteLocalRef(activityType);
    env->DeleteLocalRef(activity);
    return view;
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
    jobject view = PlayerView(env);
    if (!view) return false;
    jclass viewType = env->GetObjectClass(view);
    const jmethodID perform = env->GetMethodID(viewType, "performHapticFeedback", "(II)Z");
    env->DeleteLocalRef(viewType);
    if (Failed(env) || !perform) return false;
    const jboolean done = env->CallBooleanMethod(view, perform, feedbackConstant, flags);
    return !Failed(env) && done == JNI_TRUE;
}

} // namespace engine
#endif
