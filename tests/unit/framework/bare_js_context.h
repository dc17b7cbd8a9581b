// A JavaScript context of its own for tests of code that reads JavaScriptCore values.
#pragma once

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>

#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"

namespace fw::test_support {

class BareJsContext {
 public:
  // The value of `code`; a thrown exception fails the test.
  glib::GRef<JSCValue> value(const std::string& code) {
    auto result = glib::GRef<JSCValue>::adopt(jsc_context_evaluate(context_.get(), code.c_str(), -1));
    if (JSCException* exception = jsc_context_get_exception(context_.get())) {
      ADD_FAILURE() << jsc_exception_get_message(exception) << " in: " << code.substr(0, 80);
      jsc_context_clear_exception(context_.get());
    }
    return result;
  }

  // The value of `code` as UTF-8 text.
  std::string text(const std::string& code) {
    auto result = value(code);
    const glib::GCharPtr converted(jsc_value_to_string(result.get()));
    return converted ? std::string(converted.get()) : std::string();
  }

 private:
  // One engine for every test, kept until the process ends: the engine's teardown calls into
  // the standard library's shared pointers, which a sanitizer build has instrumented and then
  // takes the engine's objects for foreign ones.
  static JSCVirtualMachine* engine() {
    static JSCVirtualMachine* const machine = jsc_virtual_machine_new();
    return machine;
  }

  glib::GRef<JSCContext> context_ =
      glib::GRef<JSCContext>::adopt(jsc_context_new_with_virtual_machine(engine()));
};

}  // namespace fw::test_support
