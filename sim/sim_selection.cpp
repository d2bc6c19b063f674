// Selection sets: named sets of entities that live in their drawing, filled by the user's picks.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"

namespace navisaz::sim {

namespace {

// Hashing and comparing handles without regard to case, without copying them.
struct FoldedHash {
    // Each UTF-16 unit is mixed in with the 64-bit FNV-1a offset basis and prime. The lower-case
    // ASCII letters a to z are folded to A to Z first, so "1a2b" and "1A2B" hash alike.
    std::size_t operator()(std::u16string_view text) const {
        std::size_t hash = 1469598103934665603ULL;
        for (char16_t c : text) {
            // Only a to z are folded. Subtracting 32 moves each one onto its capital.
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
            hash = (hash ^ c) * 1099511628211ULL;
        }
        return hash;
    }
};
struct FoldedEqual {
    // Keys are equal exactly when SameName says so, which is how the rest of this code compares
    // names.
    bool operator()(std::u16string_view a, std::u16string_view b) const { return SameName(a, b); }
};

// What a selection filter of DXF group codes keeps: code 0 (type names, comma-separated, '*'
// for any) and code 8 (layer names).
EntityFilter FilterFrom(const Variant& filterType, const Variant& filterData) {
    // With both arrays empty there is no filter, and every entity is accepted.
    if (filterType.IsEmpty() && filterData.IsEmpty()) {
        return [](const EntityData&) { return true; };
    }
    const Variant::Array& codes = filterType.ToArray();
    const Variant::Array& values = filterData.ToArray();
    // The two arrays pair up code by code. Unequal lengths, or two empty arrays when only one of
    // them was empty, are rejected.
    if (codes.size() != values.size() || codes.empty())
        InvalidArgument("FilterType");
    std::vector<std::pair<std::int32_t, std::vector<std::u16string>>> tests;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::int32_t code = codes[i].ToInt32();
        // Only group codes 0 and 8 are understood. Any other code fails before any test is built.
        if (code != 0 && code != 8)
            InvalidArgument("FilterType: unsupported group code");
        std::vector<std::u16string> names;
        // The list is folded once here, so the filter only has to fold the entity's side when it
        // runs.
        const std::u16string list = FoldCase(values[i].ToString());
        std::size_t start = 0;
        // Running while start <= size keeps the last piece. "LINE,ARC" gives "LINE" and "ARC",
        // "LINE," gives "LINE" and "", and an empty string gives one empty name.
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(u',', start), list.size());
            names.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        tests.emplace_back(code, std::move(names));
    }
    // The tests are copied into the filter, so it outlives the Variants. Every code's test must
    // pass, and within one code any listed name may match, with "*" matching anything.
    return [tests](const EntityData& e) {
        for (const auto& [code, names] : tests) {
            // Code 0 tests the entity's DXF type name and code 8 its layer, both folded as the
            // names were.
            const std::u16string value = FoldCase(code == 0 ? DxfTypeName(e.kind) : e.layer);
            const bool matches = std::any_of(
                names.begin(), names.end(), [&](const auto& n) { return n == u"*" || n == value; });
            if (!matches)
                return false;
        }
        return true;
    };
}

// Only the set's name is kept. Every member finds the set again in the drawing through Set(), so a
// set removed since then raises an error.
class SimSelectionSet : public AcadSelectionSet, SimObject {
  public:
    SimSelectionSet(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                    std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}

    std::u16string Name() override { return Set().name; }
    std::int32_t Count() override { return static_cast<std::int32_t>(Set().entities.size()); }
    EntityPtr Item(const Variant& index) override {
        SelectionSetData& set = Set();
        // The index is checked by IndexOf against the set's current size.
        return MakeEntityObject(host_, drawing_, set.entities[IndexOf(index, set.entities.size())]);
    }
    // Emptying the entity list leaves the set itself in the drawing.
    void Clear() override { Set().entities.clear(); }
    void SelectOnScreen(const Variant& filterType, const Variant& filterData) override {
        SelectionSetData& set = Set();
        // The filter is built before the prompt, so bad filter arguments fail without asking the
        // user anything.
        const EntityFilter accepts = FilterFrom(filterType, filterData);
        Drawing& drawing = Data();
        // The host is given the filter, and the filter is applied again to the handles it returns.
        const SelectionAnswer answer = host_->AskSelection(u"Select objects: ", drawing, accepts);
        if (answer.cancelled)
            throw HostError(UserCancelled);
        // Picks count only for entities of the active space that pass the filter, each once.
        const std::vector<EntityRef>& space = drawing.ActiveSpace();
        // Handles of the active space are mapped to their entities without regard to case. The
        // views point into the entities' own handle strings.
        std::unordered_map<std::u16string_view, const EntityRef*, FoldedHash, FoldedEqual> onScreen;
        onScreen.reserve(space.size());
        for (const EntityRef& e : space)
            onScreen.emplace(e->handle, &e);
        // Seeding with the set's current entities means a pick of something already held, or the
        // same pick twice, is skipped. New entities are appended in pick order.
        std::unordered_set<const EntityData*> taken(set.entities.size() + answer.handles.size());
        for (const EntityRef& e : set.entities)
            taken.insert(e.get());
        for (const std::u16string& handle : answer.handles) {
            const auto found = onScreen.find(handle);
            // Handles outside the active space, or entities the filter refuses, are dropped
            // without an error.
            if (found == onScreen.end() || !accepts(**found->second))
                continue;
            if (taken.insert(found->second->get()).second) {
                set.entities.push_back(*found->second);
            }
        }
    }
    void Delete() override {
        // Set() is called for its throw, so deleting a set that is already gone is an error rather
        // than doing nothing.
        Set();
        std::erase_if(Data().selectionSets,
                      [this](const SelectionSetData& s) { return SameName(s.name, name_); });
    }

  private:
    // The search is linear with SameName, and the first match wins.
    SelectionSetData& Set() const {
        for (SelectionSetData& set : Data().selectionSets) {
            if (SameName(set.name, name_))
                return set;
        }
        throw HostError("Selection set " + Narrow(name_) + " was deleted");
    }
    std::u16string name_;
};

class SimSelectionSets : public AcadSelectionSets, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().selectionSets.size()); }
    std::shared_ptr<AcadSelectionSet> Item(const Variant& index) override {
        // ItemRecord picks the record, and the wrapper keeps only that record's name.
        return Wrap(ItemRecord(Data().selectionSets, index).name);
    }
    std::shared_ptr<AcadSelectionSet> Add(const std::u16string& name) override {
        auto& sets = Data().selectionSets;
        // An empty name is rejected first, then any name equal under SameName to an existing set.
        if (name.empty())
            InvalidArgument("Name");
        for (const SelectionSetData& set : sets) {
            if (SameName(set.name, name))
                throw HostError("Duplicate record name: " + Narrow(name));
        }
        // A new set starts with no entities.
        sets.push_back({name, {}});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadSelectionSet> Wrap(const std::u16string& name) const {
        // Each call makes a new wrapper. Two wrappers for one name share state only through the
        // drawing.
        return std::make_shared<SimSelectionSet>(host_, drawing_, name);
    }
};

}  // namespace

std::shared_ptr<AcadSelectionSets> MakeSelectionSetsObject(std::shared_ptr<SimApplication> host,
                                                           std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimSelectionSets>(std::move(host), std::move(drawing));
}

}  // namespace navisaz::sim
