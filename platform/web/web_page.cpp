#include "platform/web/web_page.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/web/web_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define ZOO_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define ZOO_EXPORT
#endif

namespace zoo {

namespace {

WebPageHooks& hooks() {
  static WebPageHooks h;
  return h;
}

std::string& answer() {
  static std::string text;
  return text;
}

std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

void setWebPageHooks(WebPageHooks h) { hooks() = std::move(h); }

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string jsonValue(const StoreValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return number(std::get<double>(value));
}

std::string recordJson(const KeyValueStore& record) {
  std::string out = "{";
  bool first = true;
  for (const std::string& key : record.keys()) {
    const auto value = record.get(key);
    if (!value) continue;
    if (!first) out += ",";
    first = false;
    out += jsonString(key) + ":" + jsonValue(*value);
  }
  return out + "}";
}

}  // namespace zoo

extern "C" {

ZOO_EXPORT const char* zoo_web_dump() {
  const auto& h = zoo::hooks();
  zoo::answer() = h.record ? zoo::recordJson(*h.record) : std::string("{}");
  return zoo::answer().c_str();
}

ZOO_EXPORT const char* zoo_web_status() {
  const auto& h = zoo::hooks();
  std::string out = "{";
  if (h.stage) out += "\"frame\":" + std::to_string(h.stage->frame()) + ",\"modal\":" + (h.stage->modal ? "true" : "false");
  if (h.loop) {
    if (out.size() > 1) out += ",";
    out += "\"running\":" + std::string(h.loop->running() ? "true" : "false") +
           ",\"active\":" + (h.loop->active() ? "true" : "false") +
           ",\"hidden\":" + (h.loop->hidden() ? "true" : "false") +
           ",\"stepped\":" + std::to_string(h.loop->framesStepped()) +
           ",\"drawn\":" + std::to_string(h.loop->framesDrawn());
  }
  if (h.statusExtra) {
    const std::string extra = h.statusExtra();
    if (!extra.empty()) {
      if (out.size() > 1) out += ",";
      out += extra;
    }
  }
  zoo::answer() = out + "}";
  return zoo::answer().c_str();
}

ZOO_EXPORT void zoo_web_page_hidden() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->pageHidden();
}

ZOO_EXPORT void zoo_web_page_shown() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->pageShown();
}

ZOO_EXPORT void zoo_web_reset_work() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->resetWork();
}

}  // extern "C"
