/*
 * Makes static Java calls through JNI, one StaticCall object for each. A call gets the thread's
 * environment from currentEnv, looks the method up, binds the arguments against the parsed
 * descriptor, invokes it, and checks for an exception before touching the result. The order
 * matters: binding and invoking need found() to be true, and few JNI functions may run while an
 * exception is pending, so failing steps clear it first. A missing method and refused arguments
 * both come back as nullopt; only the refusal leaves a log line.
 */
#include "bridge/jni/jni_backend.h"

#include <type_traits>

#include "engine/log.h"

namespace engine::jni {

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// The parameter and return kinds of a method descriptor: one letter each, 'T' for a string.
struct Signature {
  std::string params;
  char result = 'V';
};

// Reads one field type at `i`; only primitives and strings are carried across the bridge.
std::optional<char> readType(const std::string& d, size_t& i) {
  // On failure `i` stays where it was; on success it moves past the whole type, by 1 for "I" and
  // by 18 for a string. Arrays and other classes match neither test.
  if (i >= d.size()) return std::nullopt;
  const char c = d[i];
  if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
    ++i;
    return c;
  }
  if (d.compare(i, std::char_traits<char>::length(kStringType), kStringType) == 0) {
    i += std::char_traits<char>::length(kStringType);
    return 'T';
  }
  return std::nullopt;
}

// "(ILjava/lang/String;)V" gives params "IT" and result 'V'. An unreadable type, a missing ')' or
// anything after the result gives nullopt.
std::optional<Signature> parseDescriptor(const std::string& d) {
  if (d.empty() || d[0] != '(') return std::nullopt;
  Signature sig;
  size_t i = 1;
  while (i < d.size() && d[i] != ')') {
    const auto t = readType(d, i);
    if (!t) return std::nullopt;
    sig.params += *t;
  }
  if (i >= d.size()) return std::nullopt;
  ++i;
  // Void is handled here because readType does not know it, which also keeps 'V' from passing as a
  // parameter.
  if (i < d.size() && d[i] == 'V' && i + 1 == d.size()) return sig;
  const auto r = readType(d, i);
  if (!r || i != d.size()) return std::nullopt;
  sig.result = *r;
  return sig;
}

double asNumber(const JavaValue& v) {
  return std::visit(
      [](const auto& x) -> double {
        // The branch must be chosen at compile time, since double(x) does not compile for a
        // string. bindOne turns strings away before it gets here, so the 0.0 is not used as an
        // argument.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return 0.0;
        else return double(x);
      },
      v);
}

// One static call: looks the class and method up, binds the arguments, and releases every local
// reference when it goes.
class StaticCall {
 public:
  StaticCall(JNIEnv* env, const std::string& classPath, const std::string& name,
             const std::string& descriptor)
      : env_(env), where_(classPath + "." + name + descriptor) {
    cls_ = env_->FindClass(classPath.c_str());
    if (!cls_) {
      // A failed FindClass leaves an exception pending, which would upset the next JNI call on
      // this thread.
      env_->ExceptionClear();
      return;
    }
    method_ = env_->GetStaticMethodID(cls_, name.c_str(), descriptor.c_str());
    if (!method_) env_->ExceptionClear();
  }
  ~StaticCall() {
    // A natively attached thread has no Java frame to return to, so references left here would
    // pile up until it detaches.
    for (jobject s : strings_) env_->DeleteLocalRef(s);
    if (cls_) env_->DeleteLocalRef(cls_);
  }
  StaticCall(const StaticCall&) = delete;
  StaticCall& operator=(const StaticCall&) = delete;

  bool found() const { return method_ != nullptr; }

  // Prepares the arguments for the descriptor; false (with a log line) when they do not fit it.
  bool bind(const std::string& descriptor, char wantedResult, const std::vector<JavaValue>& args) {
    const auto sig = parseDescriptor(descriptor);
    if (!sig) return refuse("a descriptor the bridge cannot carry");
    // The caller picks the JNI call function by result type, and using one that does not match the
    // method is undefined.
    if (sig->result != wantedResult) return refuse("a result of another type than asked for");
    if (sig->params.size() != args.size()) return refuse("a different number of arguments");
    values_.resize(args.size());
    for (size_t k = 0; k < args.size(); ++k) {
      // Strings made for earlier arguments are already in strings_, so the destructor frees them
      // after a refusal.
      if (!bindOne(sig->params[k], args[k], values_[k])) return refuse("an argument of the wrong type");
    }
    return true;
  }

  JNIEnv* env() const { return env_; }
  jclass cls() const { return cls_; }
  jmethodID method() const { return method_; }
  const jvalue* args() const { return values_.empty() ? nullptr : values_.data(); }

  // After the call: a Java exception is logged and cleared; true when there was one.
  bool threw() {
    // Must come straight after the invocation: until the exception is cleared, the returned value
    // means nothing and most JNI calls are not allowed.
    if (!env_->ExceptionCheck()) return false;
    env_->ExceptionClear();
    log("Java bridge: %s threw an exception; its answer is ignored", where_.c_str());
    return true;
  }

 private:
  bool refuse(const char* why) {
    log("Java bridge: call of %s skipped: %s", where_.c_str(), why);
    return false;
  }

  bool bindOne(char type, const JavaValue& arg, jvalue& out) {
    if (type == 'T') {
      const auto* s = std::get_if<std::string>(&arg);
      if (!s) return false;
      jstring js = newJavaString(env_, *s);
      if (!js) {
        env_->ExceptionClear();
        return false;
      }
      strings_.push_back(js);
      out.l = js;
      return true;
    }
    if (std::holds_alternative<std::string>(arg)) return false;
    // Numbers convert freely between kinds: 2.9 bound to 'I' becomes 2, true bound to 'F' becomes
    // 1.0, and 0.5 bound to 'Z' is true. Only the member of the jvalue union that fits the
    // descriptor is set, as that is the one the VM reads.
    const double n = asNumber(arg);
    switch (type) {
      case 'Z': out.z = n != 0.0 ? JNI_TRUE : JNI_FALSE; break;
      case 'B': out.b = jbyte(n); break;
      case 'C': out.c = jchar(n); break;
      case 'S': out.s = jshort(n); break;
      case 'I': out.i = std::holds_alternative<int32_t>(arg) ? std::get<int32_t>(arg) : jint(n); break;
      // An int64 is copied directly because a double holds whole numbers exactly only up to 2^53;
      // 9007199254740993 would arrive as 9007199254740992.
      case 'J': out.j = std::holds_alternative<int64_t>(arg) ? std::get<int64_t>(arg) : jlong(n); break;
      case 'F': out.f = jfloat(n); break;
      case 'D': out.d = jdouble(n); break;
      default: return false;
    }
    return true;
  }

  JNIEnv* env_;
  std::string where_;
  jclass cls_ = nullptr;
  jmethodID method_ = nullptr;
  std::vector<jvalue> values_;
  std::vector<jobject> strings_;
};

}  // namespace

JNIEnv* currentEnv(JavaVM* vm) {
  // A thread attached here stays attached until it ends; the guard detaches it then.
  struct Attachment {
    // Stays null on threads that were attached elsewhere, such as Java's own, so the destructor
    // leaves those alone.
    JavaVM* vm = nullptr;
    ~Attachment() {
      if (vm) vm->DetachCurrentThread();
    }
  };
  thread_local Attachment attachment;
  if (!vm) return nullptr;
  void* env = nullptr;
  const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (state == JNI_OK) return static_cast<JNIEnv*>(env);
  // Any other state, such as an unsupported JNI version, cannot be cured by attaching.
  if (state != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
  attachment.vm = vm;
  return static_cast<JNIEnv*>(env);
}

bool JniBackend::hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& descriptor) {
  JNIEnv* env = currentEnv(vm_);
  // Lookup only, with no descriptor parsing: a method taking an int array can be found here and
  // still be refused by bind when called.
  return env && StaticCall(env, classPath, name, descriptor).found();
}

std::optional<bool> JniBackend::callStaticVoid(const std::string& classPath, const std::string& name,
                                               const std::string& descriptor,
                                               const std::vector<JavaValue>& args) {
  JNIEnv* env = currentEnv(vm_);
  if (!env) return std::nullopt;
  StaticCall call(env, classPath, name, descriptor);
  if (!call.found() || !call.bind(descriptor, 'V', args)) return std::nullopt;
  env->CallStaticVoidMethodA(call.cls(), call.method(), call.args());
  // The answer is true even after an exception, since the method was found and did run; the check
  // is still needed to clear it.
  call.threw();
  return true;
}

std::optional<std::string> JniBackend::callStaticString(const std::string& classPath,
                                                        const std::string& name,
                                                        const std::string& descriptor,
                                                        const std::vector<JavaValue>& args) {
  JNIEnv* env = currentEnv(vm_);
  if (!env) return std::nullopt;
  StaticCall call(env, classPath, name, descriptor);
  if (!call.found() || !call.bind(descriptor, 'T', args)) return std::nullopt;
  auto result = static_cast<jstring>(env->CallStaticObjectMethodA(call.cls(), call.method(), call.args()));
  // A null from Java gives nullopt, while an empty Java string comes back as "".
  if (call.threw() || !result) {
    if (result) env->DeleteLocalRef(result);
    return std::nullopt;
  }
  std::string text = toUtf8(env, result);
  // StaticCall frees only the class and the argument strings, so the result is released here, once
  // its text is copied.
  env->DeleteLocalRef(result);
  return text;
}

std::optional<int32_t> JniBackend::callStaticInt(const std::string& classPath, const std::string& name,
                                                 const std::string& descriptor,
                                                 const std::vector<JavaValue>& args) {
  JNIEnv* env = currentEnv(vm_);
  if (!env) return std::nullopt;
  StaticCall call(env, classPath, name, descriptor);
  if (!call.found() || !call.bind(descriptor, 'I', args)) return std::nullopt;
  const jint value = env->CallStaticIntMethodA(call.cls(), call.method(), call.args());
  if (call.threw()) return std::nullopt;
  return int32_t(value);
}

// Replaces whatever backend was set before; later bridge calls go to this VM.
void installJavaVM(JavaVM* vm) { JavaBridge::instance().setBackend(std::make_shared<JniBackend>(vm)); }

}  // namespace engine::jni
