#include "platform/web/web_store.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zoo {

#ifdef __EMSCRIPTEN__
// web_pre.js defines Module.zooPersist: it counts the write-out and pushes the folder to
// IndexedDB (without IndexedDB, it copies the record to localStorage at once).
// The JavaScript below keeps its own form (the formatter would split its === and !==).
// clang-format off
EM_JS(void, zoo_persist_to_browser, (), {
  if (Module.zooPersist) Module.zooPersist.wrote();
});
// clang-format on
void persistToBrowser() { zoo_persist_to_browser(); }
#else
void persistToBrowser() {}
#endif

SyncedStore::SyncedStore(KeyValueStore& inner, std::function<void()> push) : inner_(inner), push_(std::move(push)) {}

void SyncedStore::set(std::string_view key, StoreValue value) {
  inner_.set(key, std::move(value));
  changed_ = true;
}

bool SyncedStore::flush() {
  const bool stored = inner_.flush();
  if (stored && changed_) {
    changed_ = false;
    ++pushes_;
    if (push_) push_();
  }
  return stored;
}

SyncedStoreProvider::SyncedStoreProvider(std::string dir, std::function<void()> push)
    : files_(std::move(dir)), push_(std::move(push)) {}

KeyValueStore& SyncedStoreProvider::open(std::string_view name) {
  auto it = stores_.find(name);
  if (it == stores_.end()) {
    FileStore& file = files_.open(name);
    it = stores_.emplace(std::string(name), std::make_unique<SyncedStore>(file, push_)).first;
  }
  return *it->second;
}

KeyValueStore* SyncedStoreProvider::find(std::string_view name) const {
  auto it = stores_.find(name);
  return it == stores_.end() ? nullptr : it->second.get();
}

}  // namespace zoo
