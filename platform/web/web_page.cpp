/*
 * Plain C functions through which the page's JavaScript reads the game's state as JSON text and
 * passes visibility changes to the loop. They share one set of hooks, and a null hook is skipped,
 * so calls made before setup do nothing harmful.
 */
#include "platform/web/web_page.h"

#include <utility>

#include "platform/web/web_export.h"
#include "platform/web/web_loop.h"

namespace zoo {

namespace {

WebPageHooks& hooks() {
  static WebPageHooks h;
  return h;
}

// Keeps the returned pointer valid after the call; the next dump or status call overwrites the
// text, so the caller copies it first.
std::string& answer() {
  static std::string text;
  return text;
}

}  // namespace

// Replaces the whole set; clear the loop hook before destroying the loop.
void setWebPageHooks(WebPageHooks h) { hooks() = std::move(h); }

}  // namespace zoo

extern "C" {

ZOO_EXPORT const char* zoo_web_dump() {
  const auto& h = zoo::hooks();
  zoo::JsonWriter json;
  if (h.record) json.record(*h.record);
  else json.beginObject().endObject();
  zoo::answer() = json.text();
  return zoo::answer().c_str();
}

ZOO_EXPORT const char* zoo_web_status() {
  const auto& h = zoo::hooks();
  zoo::JsonWriter json;
  json.beginObject();
  if (h.stage) json.key("frame").integer(h.stage->frame()).key("modal").boolean(h.stage->modal);
  if (h.loop) {
    json.key("running").boolean(h.loop->running()).key("active").boolean(h.loop->active());
    json.key("hidden").boolean(h.loop->hidden()).key("stepped").integer(h.loop->framesStepped());
    json.key("drawn").integer(h.loop->framesDrawn()).key("presented").integer(h.loop->framesPresented());
    json.key("redrawnShare").number(h.loop->redrawnShare());
  }
  // Runs inside the open object, so it may only add complete key and value pairs.
  if (h.statusExtra) h.statusExtra(json);
  json.endObject();
  zoo::answer() = json.text();
  return zoo::answer().c_str();
}

ZOO_EXPORT void zoo_web_page_hidden() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->pageHidden();
}

ZOO_EXPORT void zoo_web_page_shown() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->pageShown();
}

// -1 also stands for no loop.
ZOO_EXPORT double zoo_web_check_redraw() {
  zoo::WebLoop* loop = zoo::hooks().loop;
  return loop ? static_cast<double>(loop->checkRedraw()) : -1;
}

// Restarts redrawnShare; the frame counts run on.
ZOO_EXPORT void zoo_web_reset_work() {
  if (zoo::WebLoop* loop = zoo::hooks().loop) loop->resetWork();
}

}  // extern "C"
