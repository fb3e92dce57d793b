/*
 * Holds the tree of display objects: a parent owns its children in a vector whose order is their
 * depth, back first, and a child points back to its parent and stage. addChild() links a child,
 * joins it to the stage and only then lets it start. Leaving takes two forms: releaseChild() hands
 * back a live object that can be added again, while removeChild() ends the life of the whole
 * subtree. The remaining code converts points between spaces and works out hit areas and bounds.
 */
#include "engine/display.h"

#include <algorithm>

#include "engine/clip.h"
#include "engine/stage.h"

namespace zoo {

DisplayObject::DisplayObject(std::string n) : name(std::move(n)) {}
DisplayObject::~DisplayObject() = default;

Clip* DisplayObject::parentClip() const {
  return parent_ && parent_->kind() == Kind::Clip ? static_cast<Clip*>(parent_) : nullptr;
}

DisplayObject& DisplayObject::addChild(std::unique_ptr<DisplayObject> child) {
  DisplayObject& ref = *child;
  if (ref.parent_) {
    // Re-adding an existing child only lifts it to the top.
    if (ref.parent_ == this) {
      bringToFront(ref);
      return ref;
    }
  }
  ref.parent_ = this;
  children_.push_back(std::move(child));
  // The stage comes before onAddedToParent(): a clip starting there stamps its first state with
  // the stage's current frame, and can join the list of playing clips.
  if (stage_) ref.joinStage(stage_);
  ref.onAddedToParent();
  return ref;
}

void DisplayObject::bringToFront(DisplayObject& c) {
  int i = childIndex(c);
  if (i < 0) return;
  setChildIndex(c, numChildren() - 1);
}

std::unique_ptr<DisplayObject> DisplayObject::releaseChild(DisplayObject& c) {
  std::unique_ptr<DisplayObject> out = detachChild(c);
  // Only the stage link is cleared; removed_ stays false and the handlers keep their owner's life.
  if (out) out->joinStage(nullptr);
  return out;
}

std::unique_ptr<DisplayObject> DisplayObject::detachChild(DisplayObject& c) {
  int i = childIndex(c);
  if (i < 0) return nullptr;
  std::unique_ptr<DisplayObject> out = std::move(children_[static_cast<size_t>(i)]);
  children_.erase(children_.begin() + i);
  out->parent_ = nullptr;
  return out;
}

void DisplayObject::removeChild(DisplayObject& c) {
  std::unique_ptr<DisplayObject> out = detachChild(c);
  if (!out) return;
  // The whole subtree falls silent before it is handed to the stage, so its handlers do not run
  // during the rest of the frame. detachChild() leaves stage_ set, which is how the stage is found
  // below.
  out->endLifeTree();
  // On a stage, the object may be in the middle of one of its own handlers: the stage destroys
  // it after the frame. An object never on a stage cannot be, and goes at once.
  if (Stage* s = out->stage_) s->bury(std::move(out));
}

void DisplayObject::joinStage(Stage* stage) {
  if (stage_ == stage) return;
  // A clip leaves while stage_ still names the old stage and joins once it names the new one,
  // since both calls reach the stage through stage_.
  if (kind() == Kind::Clip && !stage) static_cast<Clip*>(this)->leavingStage();
  stage_ = stage;
  if (kind() == Kind::Clip && stage) static_cast<Clip*>(this)->joinedStage();
  for (auto& ch : children_) ch->joinStage(stage);
}

void DisplayObject::endLifeTree() {
  removed_ = true;
  // This expires the life token, which silences the handlers and tells a Clip that its placed
  // child is gone. removed_ is already set by then, so a removed clip enters no further state.
  endLife();
  if (kind() == Kind::Clip) static_cast<Clip*>(this)->leavingStage();
  for (auto& ch : children_) ch->endLifeTree();
}

DisplayObject* DisplayObject::childAt(int i) const {
  if (i < 0 || i >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

int DisplayObject::childIndex(const DisplayObject& c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &c) return static_cast<int>(i);
  return -1;
}

void DisplayObject::setChildIndex(DisplayObject& c, int index) {
  int from = childIndex(c);
  if (from < 0) return;
  // The index is the place after the move: in A B C D, moving A to 2 gives B C A D. Values out of
  // range go to the nearest end.
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  std::unique_ptr<DisplayObject> moving = std::move(children_[static_cast<size_t>(from)]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(moving));
}

DisplayObject* DisplayObject::child(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name == n) return c.get();
  return nullptr;
}

// Each round looks up the part before the first dot among the direct children: "a.b" finds a, then
// b below it. A missing part gives nullptr, and so does an empty path, which would otherwise
// return this object itself.
DisplayObject* DisplayObject::find(std::string_view path) const {
  const DisplayObject* cur = this;
  while (!path.empty() && cur) {
    size_t dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    cur = cur->child(head);
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return const_cast<DisplayObject*>(cur == this ? nullptr : cur);
}

void DisplayObject::parentToLocal(double px, double py, double& lx, double& ly) const {
  // Undoes the offset, then the scale: with x 100 and scaleX -1, a parent point at 90 becomes 10.
  // A scale of 0 is taken as 1 to avoid dividing by zero.
  lx = (px - x) / (scaleX == 0 ? 1 : scaleX);
  ly = (py - y) / (scaleY == 0 ? 1 : scaleY);
}

void DisplayObject::localToGlobal(double lx, double ly, double& gx, double& gy) const {
  gx = lx;
  gy = ly;
  // Scale first, then offset, from the inside out: local 10 in an object at 5 with scale 2 gives
  // 25, and a mirrored parent at 100 turns that into 75.
  for (const DisplayObject* o = this; o; o = o->parent_) {
    gx = gx * o->scaleX + o->x;
    gy = gy * o->scaleY + o->y;
  }
}

bool DisplayObject::onScreen() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible) return false;
  return true;
}

bool DisplayObject::hitSelf(double lx, double ly) const { return hasHitArea_ && hitArea_.contains(lx, ly); }

bool DisplayObject::localBounds(Rect& out) const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto merge = [&](double ax, double ay, double bx, double by) {
    // A mirrored child arrives with its edges reversed: at x 100 with scaleX -1, a box from 0 to
    // 40 gives 100 and 60.
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    // The first box sets the edges outright; merging it with the initial zeros would wrongly pull
    // the origin into the bounds.
    if (!any) {
      x0 = ax, y0 = ay, x1 = bx, y1 = by;
      any = true;
    } else {
      x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
  };
  if (hasHitArea_) merge(hitArea_.x, hitArea_.y, hitArea_.x + hitArea_.w, hitArea_.y + hitArea_.h);
  for (const auto& c : children_) {
    Rect r;
    if (!c->visible || !c->localBounds(r)) continue;
    merge(c->x + r.x * c->scaleX, c->y + r.y * c->scaleY, c->x + (r.x + r.w) * c->scaleX,
          c->y + (r.y + r.h) * c->scaleY);
  }
  // When there is nothing to measure, out is left untouched and the result is false.
  if (any) out = Rect{x0, y0, x1 - x0, y1 - y0};
  return any;
}

Bitmap::Bitmap(std::string pic, double w_, double h_, double ax_, double ay_, std::string n)
    : DisplayObject(std::move(n)), picture(std::move(pic)), w(w_), h(h_), ax(ax_), ay(ay_) {}

// The anchor moves the box around the position: with w 100 and ax 0.5 it runs from -50 up to, but
// not including, 50.
bool Bitmap::hitSelf(double lx, double ly) const { return Rect{-ax * w, -ay * h, w, h}.contains(lx, ly); }

bool DisplayObject::boundsWith(Rect own, Rect& out) const {
  Rect kids;
  // The base version is named explicitly: a virtual call would reach the subclass's localBounds(),
  // which calls back here without end.
  if (DisplayObject::localBounds(kids)) {
    double x0 = std::min(own.x, kids.x), y0 = std::min(own.y, kids.y);
    double x1 = std::max(own.x + own.w, kids.x + kids.w), y1 = std::max(own.y + own.h, kids.y + kids.h);
    own = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  out = own;
  return true;
}

bool Bitmap::localBounds(Rect& out) const { return boundsWith(Rect{-ax * w, -ay * h, w, h}, out); }

Text::Text(std::string n, double w_, double h_, double size_, Color color_, Align align_)
    : DisplayObject(std::move(n)), w(w_), h(h_), size(size_), color(color_), align(align_) {
  // A label takes no part in hit tests unless a caller turns this back on.
  mouseEnabled = false;
}

bool Text::hitSelf(double lx, double ly) const { return Rect{0, 0, w, h}.contains(lx, ly); }
bool Text::localBounds(Rect& out) const { return boundsWith(Rect{0, 0, w, h}, out); }

Shape::Shape(double w_, double h_, Color fill_, double radius_, std::string n)
    : DisplayObject(std::move(n)), w(w_), h(h_), fill(fill_), radius(radius_) {}

bool Shape::hitSelf(double lx, double ly) const { return Rect{0, 0, w, h}.contains(lx, ly); }
bool Shape::localBounds(Rect& out) const { return boundsWith(Rect{0, 0, w, h}, out); }

}  // namespace zoo
