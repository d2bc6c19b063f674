#include "sim/undo_history.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "contract/names.h"
#include "sim/drawing.h"
#include "support/shown_texts.h"

namespace navisaz::sim {

// Everything of a drawing beside its entities that a command may change.
struct UndoHistory::Tables {
    std::vector<TextStyleData> textStyles;
    std::vector<LayerData> layers;
    std::vector<LinetypeData> linetypes;
    std::vector<BlockDefinition> blocks;
    std::map<std::u16string, Variant> variables;
    bool modelSpaceActive = true;
};

struct UndoHistory::Step {
    std::uint64_t state = 0;  // the drawing's state once the step is done

    // Each entity the step changed, with its other version: the one before the step while the
    // step is done, the one after it while it is undone.
    struct Version {
        std::shared_ptr<EntityData> entity;
        EntityData other;
    };
    std::vector<Version> changed;
    // Entities entering or leaving a space, in the order they did.
    struct SpaceChange {
        bool modelSpace;
        bool added;
        std::size_t index;
        std::shared_ptr<EntityData> entity;
    };
    std::vector<SpaceChange> spaceChanges;
    std::unique_ptr<Tables> tables;  // the other version, when the step changed them
    std::optional<std::uint64_t> handleSeed;

    // While the step is open: what it has a version of already, and what it added (whose
    // changes need no version: undoing the step takes them away whole).
    std::unordered_set<const EntityData*> versioned;
    std::unordered_set<const EntityData*> addedHere;
};

class UndoDrawing {
  public:
    static std::unique_ptr<UndoHistory::Tables> TablesOf(const Drawing& d) {
        return std::make_unique<UndoHistory::Tables>(UndoHistory::Tables{
            d.textStyles, d.layers, d.linetypes, d.blocks, d.variables_, d.modelSpaceActive});
    }
    static bool SameTables(const UndoHistory::Tables& t, const Drawing& d) {
        return t.modelSpaceActive == d.modelSpaceActive && t.textStyles == d.textStyles &&
               t.layers == d.layers && t.linetypes == d.linetypes && t.blocks == d.blocks &&
               t.variables == d.variables_;
    }
    static void SwapTables(UndoHistory::Tables& t, Drawing& d) {
        std::swap(t.textStyles, d.textStyles);
        std::swap(t.layers, d.layers);
        std::swap(t.linetypes, d.linetypes);
        std::swap(t.blocks, d.blocks);
        std::swap(t.variables, d.variables_);
        std::swap(t.modelSpaceActive, d.modelSpaceActive);
    }
};

namespace {

using Step = UndoHistory::Step;

std::vector<EntityRef>& SpaceOf(Drawing& drawing, const Step::SpaceChange& change) {
    return change.modelSpace ? drawing.modelSpace : drawing.paperSpace;
}

void Insert(Drawing& drawing, const Step::SpaceChange& change) {
    std::vector<EntityRef>& space = SpaceOf(drawing, change);
    space.insert(space.begin() + static_cast<std::ptrdiff_t>(std::min(change.index, space.size())),
                 change.entity);
    change.entity->erased = false;
}

void Remove(Drawing& drawing, const Step::SpaceChange& change) {
    std::vector<EntityRef>& space = SpaceOf(drawing, change);
    if (change.index < space.size() && space[change.index] == change.entity) {
        space.erase(space.begin() + static_cast<std::ptrdiff_t>(change.index));
    } else {
        std::erase(space, change.entity);
    }
    change.entity->erased = true;
}

// Puts the step's other versions in place, keeping the drawing's ones in their stead.
void SwapVersions(Drawing& drawing, Step& step) {
    for (Step::Version& version : step.changed)
        std::swap(*version.entity, version.other);
    if (step.tables)
        UndoDrawing::SwapTables(*step.tables, drawing);
    if (step.handleSeed)
        std::swap(drawing.handleSeed, *step.handleSeed);
}

// Entities leave and come back first, so that an erased flag is what the versions say.
void Backward(Drawing& drawing, Step& step) {
    for (auto change = step.spaceChanges.rbegin(); change != step.spaceChanges.rend(); ++change) {
        if (change->added)
            Remove(drawing, *change);
        else
            Insert(drawing, *change);
    }
    SwapVersions(drawing, step);
}

void Forward(Drawing& drawing, Step& step) {
    SwapVersions(drawing, step);
    for (const Step::SpaceChange& change : step.spaceChanges) {
        if (change.added)
            Insert(drawing, change);
        else
            Remove(drawing, change);
    }
}

// What a step did, as the command line says it: "200 changed, 1 added, settings".
std::u16string Described(const Step& step) {
    std::size_t added = 0;
    for (const Step::SpaceChange& change : step.spaceChanges)
        added += change.added ? 1 : 0;
    const std::size_t erased = step.spaceChanges.size() - added;
    std::u16string words;
    const auto part = [&words](std::u16string part) {
        if (!words.empty())
            words += shown::PartSeparator;
        words += part;
    };
    const auto count = [&part](std::size_t count, const char* what) {
        if (count != 0)
            part(shown::Fill(what, {Widen(std::to_string(count))}));
    };
    count(step.changed.size(), shown::StepChanged);
    count(added, shown::StepAdded);
    count(erased, shown::StepErased);
    if (step.tables)
        part(shown::Fill(shown::StepSettings));
    return words.empty() ? shown::Fill(shown::StepNewHandles) : words;
}

}  // namespace

namespace {

// One count for every history: two drawings, even one made where another was, never share one.
std::uint64_t NextChange() {
    static std::atomic<std::uint64_t> changes{0};
    return ++changes;
}

}  // namespace

UndoHistory::UndoHistory() : open_(std::make_unique<Step>()), changes_(NextChange()) {}
UndoHistory::~UndoHistory() = default;

void UndoHistory::Changing(const std::shared_ptr<EntityData>& entity) {
    changes_ = NextChange();
    if (open_->addedHere.contains(entity.get()) || !open_->versioned.insert(entity.get()).second)
        return;
    open_->changed.push_back({entity, *entity});
}

void UndoHistory::Added(bool modelSpace, std::size_t index,
                        const std::shared_ptr<EntityData>& entity) {
    changes_ = NextChange();
    open_->spaceChanges.push_back({modelSpace, true, index, entity});
    open_->addedHere.insert(entity.get());
}

void UndoHistory::Erased(bool modelSpace, std::size_t index,
                         const std::shared_ptr<EntityData>& entity) {
    changes_ = NextChange();
    open_->spaceChanges.push_back({modelSpace, false, index, entity});
}

void UndoHistory::Reset(const Drawing& drawing) {
    changes_ = NextChange();
    open_ = std::make_unique<Step>();
    done_.clear();
    undone_.clear();
    baseState_ = nextState_++;
    savedState_ = baseState_;
    TakeBaseline(drawing);
}

void UndoHistory::TakeBaseline(const Drawing& drawing) {
    baseline_ = UndoDrawing::TablesOf(drawing);
    baselineSeed_ = drawing.handleSeed;
}

bool UndoHistory::EndStep(const Drawing& drawing) {
    // A member set to the value it had changes nothing.
    std::erase_if(open_->changed,
                  [](const Step::Version& version) { return *version.entity == version.other; });
    const bool tablesChanged = !UndoDrawing::SameTables(*baseline_, drawing);
    const bool seedChanged = drawing.handleSeed != baselineSeed_;
    if (open_->changed.empty() && open_->spaceChanges.empty() && !tablesChanged && !seedChanged) {
        open_ = std::make_unique<Step>();
        return false;
    }
    std::unique_ptr<Step> step = std::move(open_);
    open_ = std::make_unique<Step>();
    step->versioned.clear();
    step->addedHere.clear();
    if (tablesChanged)
        step->tables = std::move(baseline_);
    if (seedChanged)
        step->handleSeed = baselineSeed_;
    step->state = nextState_++;
    done_.push_back(std::move(step));
    undone_.clear();
    Trim();
    TakeBaseline(drawing);
    return true;
}

std::optional<std::u16string> UndoHistory::Undo(Drawing& drawing) {
    EndStep(drawing);
    return Take(done_, undone_, drawing, Backward);
}

std::optional<std::u16string> UndoHistory::Redo(Drawing& drawing) {
    EndStep(drawing);  // a change since the last undo leaves nothing to redo
    return Take(undone_, done_, drawing, Forward);
}

std::optional<std::u16string> UndoHistory::Take(Steps& from, Steps& to, Drawing& drawing,
                                                void (*apply)(Drawing&, Step&)) {
    if (from.empty())
        return std::nullopt;
    std::unique_ptr<Step> step = std::move(from.back());
    from.pop_back();
    changes_ = NextChange();
    apply(drawing, *step);
    std::u16string words = Described(*step);
    to.push_back(std::move(step));
    TakeBaseline(drawing);
    return words;
}

std::uint64_t UndoHistory::CurrentState() const {
    return done_.empty() ? baseState_ : done_.back()->state;
}

std::size_t UndoHistory::KeptEntities() const {
    const auto count = [](std::size_t sum, const std::unique_ptr<Step>& step) {
        return sum + step->changed.size() + step->spaceChanges.size();
    };
    return std::accumulate(undone_.begin(), undone_.end(),
                           std::accumulate(done_.begin(), done_.end(), std::size_t{0}, count),
                           count);
}

void UndoHistory::Trim() {
    // The newest step stays, however big: the last command can always be undone.
    while (done_.size() > 1 &&
           (done_.size() > limits_.steps || KeptEntities() > limits_.keptEntities)) {
        baseState_ = done_.front()->state;
        done_.pop_front();
    }
}

}  // namespace navisaz::sim
