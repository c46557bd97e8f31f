#pragma once
// A value handed to PrintData: text, number, date, logical, an object or list (printed by a
// fixed text), a callable that yields one, or nothing at all.
#include <functional>
#include <string>
#include <variant>

namespace folio::engine {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};
struct ObjectValue {};
struct ArrayValue {};

struct Value;
using Callable = std::function<Value()>;

struct Value {
  std::variant<std::monostate, std::string, double, bool, Date, ObjectValue, ArrayValue, Callable>
      data;

  Value() = default;
  Value(std::string text) : data(std::move(text)) {}
  Value(const char* text) : data(std::string(text)) {}
  Value(double number) : data(number) {}
  Value(int number) : data(static_cast<double>(number)) {}
  Value(bool logical) : data(logical) {}
  Value(Date date) : data(date) {}
  Value(ObjectValue object) : data(object) {}
  Value(ArrayValue array) : data(array) {}
  Value(Callable callable) : data(std::move(callable)) {}

  bool absent() const { return std::holds_alternative<std::monostate>(data); }
};

// Calls the value while it is callable.
Value evaluate(Value value);

// The text form PrintData prints: text unchanged, a number in its shortest decimal form
// ("12", "1.5", C locale), a date as MM/DD/YYYY, "T" or "F", "< Object >", "< Array >", and the
// empty text for nothing.
std::string toText(const Value& value);
void appendText(const Value& value, std::string& out);  // the same, added to `out`

}  // namespace folio::engine
