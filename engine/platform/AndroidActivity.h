// The game's Android activity (RiverSweepActivity) as native code reaches it over JNI: its class, found
// through the running activity object (a thread SDL attached to the VM sees only the system's classes with
// FindClass), and the check after every call. Android only.
#pragma once

#if defined(__ANDROID__)
#include <jni.h>

namespace engine::android {

// SDL's JNI environment of the calling thread; nullptr when there is none.
JNIEnv* Env();
// A pending Java exception would abort the next JNI call: it is cleared and the call counts as failed.
bool Failed(JNIEnv* env);
// The activity's class (a local reference the caller deletes); nullptr when there is no activity.
jclass ActivityClass(JNIEnv* env);

} // namespace engine::android
#endif
