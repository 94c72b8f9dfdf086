// The JNI side of the Android activity: the environment and class, the haptic pulse (run by the activity on
// its UI thread: a view may only be touched there, never from SDL's thread) and the safe-area insets.
// Compiled only for Android, and by the desktop's probe against the JDK's jni.h.
#if defined(__ANDROID__)
#include "engine/platform/AndroidActivity.h"

#include "engine/platform/DeviceSafeArea.h"

#include <SDL.h>
#include <SDL_system.h>

namespace engine::android {

JNIEnv* Env() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass ActivityClass(JNIEnv* env) {
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return nullptr;
    jclass type = env->GetObjectClass(activity);
    env->DeleteLocalRef(activity);
    return Failed(env) ? nullptr : type;
}

} // namespace engine::android

namespace engine {

std::optional<DeviceInsets> DeviceSafeArea::Read() {
    JNIEnv* env = android::Env();
    if (!env) return std::nullopt;
    jclass type = android::ActivityClass(env);
    if (!type) return std::nullopt;
    std::optional<DeviceInsets> result;
    const jmethodID method = env->GetStaticMethodID(type, "safeAreaInsets", "()[I");
    if (!android::Failed(env) && method) {
        auto values = static_cast<jintArray>(env->CallStaticObjectMethod(type, method));
        if (!android::Failed(env) && values) {
            if (env->GetArrayLength(values) == 4) {
                jint got[4] = {0, 0, 0, 0};
                env->GetIntArrayRegion(values, 0, 4, got);
                if (!android::Failed(env)) result = DeviceInsets{got[0], got[1], got[2], got[3]};
            }
            env->DeleteLocalRef(values);
        }
    }
    env->DeleteLocalRef(type);
    return result;
}

} // namespace engine
#endif
