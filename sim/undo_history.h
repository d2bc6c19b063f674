#pragma once

// The undo history of one drawing. The drawing reports every change as it happens (an entity
// about to change, added, erased); whoever knows where a command ends closes the step, so that
// one step holds everything one command changed, however many entities that was. A step keeps
// only what it changed: the other version of each entity it touched, where it added or erased
// entities, and the drawing's tables and settings when they changed. Undoing swaps those
// versions back, so the drawing is exactly what it was, down to its entity order and handle seed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace navisaz::sim {

struct EntityData;
class Drawing;

class UndoHistory {
  public:
    // The bounds of the memory the history keeps: the oldest steps go first.
    static constexpr std::size_t MaxSteps = 100;
    static constexpr std::size_t MaxKeptEntities = 200'000;
    struct Limits {
        std::size_t steps = MaxSteps;
        std::size_t keptEntities = MaxKeptEntities;
    };
    void SetLimits(Limits limits) { limits_ = limits; }

    UndoHistory();
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // --- what the drawing reports as it changes ---
    void Changing(const std::shared_ptr<EntityData>& entity);
    void Added(bool modelSpace, std::size_t index, const std::shared_ptr<EntityData>& entity);
    void Erased(bool modelSpace, std::size_t index, const std::shared_ptr<EntityData>& entity);

    // Forgets every step: the drawing as it is now is where undoing stops, and it is unchanged
    // (a drawing just read or made).
    void Reset(const Drawing& drawing);
    // Closes the step in progress; true when it changed anything (then it can be undone).
    bool EndStep(const Drawing& drawing);
    // Undoes or redoes one step (closing the one in progress first); what it did, in words, or
    // nothing when there was no step to take.
    std::optional<std::u16string> Undo(Drawing& drawing);
    std::optional<std::u16string> Redo(Drawing& drawing);

    std::size_t UndoSteps() const { return done_.size(); }
    std::size_t RedoSteps() const { return undone_.size(); }
    // The entity versions kept by all steps together.
    std::size_t KeptEntities() const;
    // Changes with every change reported, undone or redone, and with every reset, to a count no
    // other history has had: whatever was worked out from a drawing at one count may be stale at
    // another.
    std::uint64_t Changes() const { return changes_; }

    // The drawing as it is now is what its file holds; Modified tells whether it differs from
    // that (after EndStep: the step in progress is not looked at).
    void MarkSaved() { savedState_ = CurrentState(); }
    bool Modified() const { return savedState_ != CurrentState(); }

    struct Step;
    struct Tables;

  private:
    using Steps = std::deque<std::unique_ptr<Step>>;
    // Moves the newest step of from to to, applying it to the drawing on the way.
    std::optional<std::u16string> Take(Steps& from, Steps& to, Drawing& drawing,
                                       void (*apply)(Drawing&, Step&));
    std::uint64_t CurrentState() const;
    // Drops the oldest steps beyond the bounds.
    void Trim();
    // The tables and settings as they are now are where the next step starts.
    void TakeBaseline(const Drawing& drawing);

    std::unique_ptr<Step> open_;
    Steps done_;
    Steps undone_;
    std::unique_ptr<Tables> baseline_;
    std::uint64_t baselineSeed_ = 0;
    std::uint64_t baseState_ = 0;  // the state before the oldest step kept
    std::uint64_t nextState_ = 1;
    std::uint64_t savedState_ = 0;
    std::uint64_t changes_ = 0;
    Limits limits_;
};

}  // namespace navisaz::sim
