/*
 * Turns report values into the text that is printed. evaluate() first resolves callables; toText()
 * and appendText() share one conversion, which itself calls no callable, so a value still holding
 * one gives empty text.
 */
#include "engine/value.h"

#include <charconv>
#include <cstdio>

namespace folio::engine {

Value evaluate(Value value) {
  while (auto* callable = std::get_if<Callable>(&value.data)) {
    // An empty std::function would throw when called, so it counts as no value.
    if (!*callable) return {};
    // A result may itself be callable, so the loop tests again.
    value = (*callable)();
  }
  return value;
}

namespace {

std::string numberText(double number) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string dateText(const Date& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.month, date.day, date.year);
  return buffer;
}

struct TextOf {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(double number) const { return numberText(number); }
  std::string operator()(bool logical) const { return logical ? "T" : "F"; }
  std::string operator()(const Date& date) const { return dateText(date); }
  std::string operator()(ObjectValue) const { return "< Object >"; }
  std::string operator()(ArrayValue) const { return "< Array >"; }
  std::string operator()(const Callable&) const { return {}; }
};

}  // namespace

std::string toText(const Value& value) {
  std::string text;
  appendText(value, text);
  return text;
}

void appendText(const Value& value, std::string& out) {
  // Text is appended straight from the variant; the visitor would build a copy first.
  if (const auto* text = std::get_if<std::string>(&value.data))
    out += *text;
  else
    out += std::visit(TextOf{}, value.data);
}

}  // namespace folio::engine
