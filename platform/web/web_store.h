// The player's record in the browser: the crash-safe file store writes into a folder that
// IDBFS mirrors in IndexedDB (web_pre.js mounts it and loads it before the game starts), and
// every write-out that changed the record is followed by a push of the folder to IndexedDB.
//
// Pushes are asynchronous and coalesced on the JavaScript side (persistToBrowser): at most one
// runs at a time, and one more follows when write-outs came in meanwhile. Since a reload or a
// closed tab may end the page before a push is done, web_pre.js also copies the record to
// localStorage, synchronously, whenever the page is hidden or left; each write-out is counted
// in both copies, and the newer one is loaded at the next start.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "record/file_store.h"

namespace zoo {

// The folder the record lives in; web_pre.js mounts IDBFS on it.
inline constexpr const char* kWebSaveDir = "/save";

// Tells the page a write-out of the record happened: it counts it and pushes the save folder
// to IndexedDB (FS.syncfs(false)), now or after the push under way. A no-op outside the browser.
void persistToBrowser();

// A record that asks for a push after each write-out that followed a change.
class SyncedStore final : public KeyValueStore {
 public:
  SyncedStore(KeyValueStore& inner, std::function<void()> push);

  std::optional<StoreValue> get(std::string_view key) const override { return inner_.get(key); }
  void set(std::string_view key, StoreValue value) override;
  bool flush() override;
  std::vector<std::string> keys() const override { return inner_.keys(); }

  // Pushes asked for so far.
  int pushes() const { return pushes_; }

 private:
  KeyValueStore& inner_;
  std::function<void()> push_;
  bool changed_ = false;
  int pushes_ = 0;
};

// FileStoreProvider's records in dir, each wrapped in a SyncedStore.
class SyncedStoreProvider final : public StoreProvider {
 public:
  explicit SyncedStoreProvider(std::string dir = kWebSaveDir, std::function<void()> push = persistToBrowser);

  KeyValueStore& open(std::string_view name) override;
  // The record of that name if it was opened, else nullptr.
  KeyValueStore* find(std::string_view name) const;

 private:
  FileStoreProvider files_;
  std::function<void()> push_;
  std::map<std::string, std::unique_ptr<SyncedStore>, std::less<>> stores_;
};

}  // namespace zoo
