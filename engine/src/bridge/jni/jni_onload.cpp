// The host's VM hands itself over when it loads the native library.
#include "bridge/jni/jni_backend.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::jni::installJavaVM(vm);
  return JNI_VERSION_1_6;
}
