#pragma once
// The Java bridge's real backend: static methods of the host's Java classes through JNI. Every call
// looks the class and method up again (nothing is cached), clears the exception of a lookup that
// fails and reports the method as absent, converts strings between UTF-8 and Java's UTF-16, and
// deletes every local reference it made.
#include <jni.h>

#include <string>

#include "engine/bridge.h"

namespace engine::jni {

class JniBackend : public JavaBackend {
 public:
  explicit JniBackend(JavaVM* vm) : vm_(vm) {}

  bool hasStaticMethod(const std::string& classPath, const std::string& name,
                       const std::string& descriptor) override;
  std::optional<bool> callStaticVoid(const std::string& classPath, const std::string& name,
                                     const std::string& descriptor,
                                     const std::vector<JavaValue>& args) override;
  std::optional<std::string> callStaticString(const std::string& classPath, const std::string& name,
                                              const std::string& descriptor,
                                              const std::vector<JavaValue>& args) override;
  std::optional<int32_t> callStaticInt(const std::string& classPath, const std::string& name,
                                       const std::string& descriptor,
                                       const std::vector<JavaValue>& args) override;

  JavaVM* vm() const { return vm_; }

 private:
  JavaVM* vm_;
};

// The JNI environment of the calling thread, attaching the thread to the VM if it is not yet.
JNIEnv* currentEnv(JavaVM* vm);

// Installs a JniBackend over this VM as the bridge's backend (JNI_OnLoad does this).
void installJavaVM(JavaVM* vm);

// Java strings are UTF-16; ours are UTF-8. Malformed input becomes U+FFFD; a null jstring is "".
std::string toUtf8(JNIEnv* env, jstring s);
jstring newJavaString(JNIEnv* env, const std::string& utf8);  // a new local reference
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace engine::jni
