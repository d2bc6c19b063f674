#pragma once

// What the substitute host's automation objects share: their view on the host and a drawing,
// the host's argument errors, and the objects one file makes for another.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contract/automation.h"
#include "contract/host_error.h"
#include "contract/names.h"
#include "sim/drawing.h"
#include "sim/sim_application.h"
#include "support/shown_texts.h"

namespace navisaz::sim {

inline constexpr const char* UserCancelled = shown::InputCancelled;

[[noreturn]] inline void InvalidArgument(const char* what) {
    throw HostError(std::string("Invalid argument ") + what);
}

// The index of an Item call: an integer within 0..count-1.
inline std::size_t IndexOf(const Variant& index, std::size_t count) {
    if (index.IsString())
        InvalidArgument("index: a number expected");
    const std::int32_t i = index.ToInt32();
    if (i < 0 || static_cast<std::size_t>(i) >= count)
        InvalidArgument("index: out of range");
    return static_cast<std::size_t>(i);
}

// The record an Item call means: by name (any case) or by position.
template <typename Record>
Record& ItemRecord(std::vector<Record>& records, const Variant& index) {
    if (index.IsString()) {
        for (Record& record : records) {
            if (SameName(record.name, index.ToString()))
                return record;
        }
        throw HostError("Key not found: " + Narrow(index.ToString()));
    }
    return records[IndexOf(index, records.size())];
}

// An object of one drawing of the host. Every call goes through Host or Data, which first check
// that the host is free to take it.
class SimObject {
  public:
    SimObject(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing)
        : host_(std::move(host)), drawing_(std::move(drawing)) {}

  protected:
    SimApplication& Host() const {
        host_->CheckFree();
        return *host_;
    }
    Drawing& Data() const {
        host_->CheckFree();
        return *drawing_;
    }
    std::shared_ptr<SimApplication> host_;
    std::shared_ptr<Drawing> drawing_;
};

// The objects a document hands out, each made in the file that holds its kind.
std::shared_ptr<AcadBlock> MakeSpaceObject(std::shared_ptr<SimApplication> host,
                                           std::shared_ptr<Drawing> drawing, bool model);
std::shared_ptr<AcadLayout> MakeLayoutObject(bool model);
// The drawing's blocks (model space, paper space, the block definitions).
std::shared_ptr<AcadBlocks> MakeBlocksObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadLayouts> MakeLayoutsObject(std::shared_ptr<SimApplication> host,
                                               std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadUtility> MakeUtilityObject(std::shared_ptr<SimApplication> host,
                                               std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadSelectionSets> MakeSelectionSetsObject(std::shared_ptr<SimApplication> host,
                                                           std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadTextStyles> MakeTextStylesObject(std::shared_ptr<SimApplication> host,
                                                     std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadLayers> MakeLayersObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing);
// An attribute or attribute definition of the drawing's file (an entity to its clients).
std::shared_ptr<AcadEntity> MakeAttributeObject(std::shared_ptr<SimApplication> host,
                                                std::shared_ptr<Drawing> drawing,
                                                std::size_t attribute);
std::shared_ptr<AcadLinetypes> MakeLinetypesObject(std::shared_ptr<SimApplication> host,
                                                   std::shared_ptr<Drawing> drawing);

}  // namespace navisaz::sim
