// The display list: objects with a position, a horizontal mirror, visibility, depth order,
// an instance name and a parent. Pictures name an entry of the asset folder; text fields
// carry their style. Nothing here knows how it is drawn: the platform walks the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handler.h"

namespace zoo {

class Clip;
class Stage;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// 0xRRGGBBAA.
using Color = std::uint32_t;

class DisplayObject : public HandlerOwner {
 public:
  enum class Kind { Container, Clip, Bitmap, Text, Shape };

  explicit DisplayObject(std::string name = {});
  ~DisplayObject() override;

  virtual Kind kind() const { return Kind::Container; }

  std::string name;
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;  // scaleX -1 mirrors
  double alpha = 1;
  bool visible = true;
  bool mouseEnabled = true;  // takes part in hit tests (children still may)

  // Taps on this object or any of its children (delivered to the hit object, then its parents).
  Signal<> click;

  DisplayObject* parent() const { return parent_; }
  Clip* parentClip() const;

  // Adds on top and starts a clip that has not started yet. Returns the added object.
  DisplayObject& addChild(std::unique_ptr<DisplayObject> child);
  template <class T>
  T& add(std::unique_ptr<T> child) {
    T& ref = *child;
    addChild(std::unique_ptr<DisplayObject>(std::move(child)));
    return ref;
  }
  // Moves an object that is already a child of this one to the top.
  void bringToFront(DisplayObject& child);
  // Takes the child out of the tree; its handlers stop now, it is destroyed after the frame.
  void removeChild(DisplayObject& child);
  // Takes the child out and hands it back (nothing is destroyed).
  std::unique_ptr<DisplayObject> releaseChild(DisplayObject& child);

  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject* childAt(int i) const;
  int childIndex(const DisplayObject& child) const;     // -1 if not a child
  void setChildIndex(DisplayObject& child, int index);  // 0 = back
  bool contains(const DisplayObject& child) const { return childIndex(child) >= 0; }
  // First child with this instance name, or nullptr.
  DisplayObject* child(std::string_view name) const;
  // Dotted instance path below this object ("level2.winLev.bayBtn"), or nullptr.
  DisplayObject* find(std::string_view path) const;
  const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

  // Point of the parent's space into this object's space, and back.
  void parentToLocal(double px, double py, double& lx, double& ly) const;
  // Stage coordinates of a local point (walks up to the top of the tree).
  void localToGlobal(double lx, double ly, double& gx, double& gy) const;
  // Visible on screen: this object and every ancestor visible.
  bool onScreen() const;

  // Own hit area in local coordinates (none for a plain container).
  virtual bool hitSelf(double lx, double ly) const;
  // Explicit hit area; when set it replaces the children's areas for this object.
  void setHitArea(Rect r) {
    hitArea_ = r;
    hasHitArea_ = true;
  }
  bool hasHitArea() const { return hasHitArea_; }
  const Rect& hitArea() const { return hitArea_; }

  // Bounds of the own content and of the visible children, in this object's space.
  virtual bool localBounds(Rect& out) const;

  // A box, in this object's space, that everything it and its children draw stays inside (a
  // page of the carousel: its 640 x 960). A renderer skips the whole subtree while that box is
  // off its target, without visiting the objects inside. Unset: no such promise.
  void setDrawBounds(Rect r) {
    drawBounds_ = r;
    hasDrawBounds_ = true;
  }
  bool hasDrawBounds() const { return hasDrawBounds_; }
  const Rect& drawBounds() const { return drawBounds_; }

  // True once removed from the tree (its life has ended).
  bool removed() const { return removed_; }
  // The stage whose tree this object joined (kept while it waits to be destroyed after the
  // frame it was removed in), or nullptr for an object that was never on a stage.
  Stage* stage() const { return stage_; }

 protected:
  virtual void onAddedToParent() {}
  void endLifeTree();
  // Own box merged with the children's bounds.
  bool boundsWith(Rect own, Rect& out) const;

 private:
  friend class Clip;
  friend class Stage;
  // Marks this object and everything below it as part of the stage's tree (nullptr: of none).
  void joinStage(Stage* stage);
  // Takes the child out of the list of children; it stays the stage's until destroyed.
  std::unique_ptr<DisplayObject> detachChild(DisplayObject& child);
  DisplayObject* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<std::unique_ptr<DisplayObject>> children_;
  Rect hitArea_;
  bool hasHitArea_ = false;
  Rect drawBounds_;
  bool hasDrawBounds_ = false;
  bool removed_ = false;
};

// A picture from the asset folder ("emoji/hippo"), drawn into a box of w x h whose
// anchor point (ax, ay as fractions of the box) stands at the object's position.
class Bitmap : public DisplayObject {
 public:
  Bitmap(std::string picture, double w, double h, double ax = 0.5, double ay = 0.5, std::string name = {});
  Kind kind() const override { return Kind::Bitmap; }
  bool hitSelf(double lx, double ly) const override;
  bool localBounds(Rect& out) const override;

  std::string picture;
  double w, h, ax, ay;
  Color tint = 0xffffffff;  // multiplied into the picture
  // Shown only while it moves or while things pass over it (the hedge seen between gliding
  // pages): a renderer may draw it stretched from its own pixels rather than keep a copy of it
  // at the screen's scale.
  bool seenInPassing = false;
};

enum class Align { Left, Center, Right };

// A text field: a box at the object's position (top-left), the text shrunk to fit its width.
class Text : public DisplayObject {
 public:
  Text(std::string name, double w, double h, double size, Color color = 0x333333ff, Align align = Align::Center);
  Kind kind() const override { return Kind::Text; }
  bool hitSelf(double lx, double ly) const override;
  bool localBounds(Rect& out) const override;

  std::string text;
  double w, h;
  double size;
  Color color;
  Align align;
  Color outline = 0;        // 0: none
  double outlineWidth = 0;  // in stage units
};

// A filled rounded rectangle (an ellipse when radius is half of both sides), top-left anchored.
class Shape : public DisplayObject {
 public:
  Shape(double w, double h, Color fill, double radius = 0, std::string name = {});
  Kind kind() const override { return Kind::Shape; }
  bool hitSelf(double lx, double ly) const override;
  bool localBounds(Rect& out) const override;

  double w, h;
  Color fill;
  double radius;
  Color stroke = 0;
  double strokeWidth = 0;
  Color fillBottom = 0;  // non-zero: vertical gradient from fill (top) to fillBottom
};

}  // namespace zoo
