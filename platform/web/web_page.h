// What the page's script (web_pre.js) reaches of the game: the page's visibility, passed on to
// the loop, and two read-outs for tests and for a look from the browser's console:
//   zooDump()   the player's record as JSON (one member per key)
//   zooStatus() frames, activation, frame cost and what the web main adds about the game, as JSON
// Both are exported C functions that return text owned here, valid until the next call.
#pragma once

#include <functional>
#include <string>

#include "engine/json_writer.h"
#include "engine/platform.h"
#include "engine/stage.h"

namespace zoo {

class WebLoop;

struct WebPageHooks {
  WebLoop* loop = nullptr;
  Stage* stage = nullptr;
  const KeyValueStore* record = nullptr;
  // Writes more members of zooStatus()'s object, or none.
  std::function<void(JsonWriter&)> statusExtra;
};

// The hooks the exported functions use from now on (empty ones answer {}).
void setWebPageHooks(WebPageHooks hooks);

}  // namespace zoo

extern "C" {
const char* zoo_web_dump();
const char* zoo_web_status();
void zoo_web_page_hidden();
void zoo_web_page_shown();
// Starts the frame cost's mean and maximum afresh (zooStatus() reports them).
void zoo_web_reset_work();
}
