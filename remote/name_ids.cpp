/*
 * Holds one map for the whole process from object type and row address to an identifier, guarded
 * by one mutex; the map only grows.
 */
#include "remote/name_ids.h"

#include <map>
#include <mutex>
#include <utility>

namespace navisaz::remote {

std::int32_t DispIdOf(ObjectType type, const MemberRow& row,
                      const std::function<std::int32_t(std::u16string_view)>& lookUp) {
    if (row.dispId != NoDispId)
        return row.dispId;
    static std::mutex mutex;
    static std::map<std::pair<ObjectType, const MemberRow*>, std::int32_t> known;
    const auto key = std::make_pair(type, &row);
    {
        const std::lock_guard lock(mutex);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
    }
    // The lookup runs outside the lock, so two threads may both ask; emplace keeps the first
    // identifier stored.
    const std::int32_t id = lookUp(row.name);
    const std::lock_guard lock(mutex);
    known.emplace(key, id);
    return id;
}

}  // namespace navisaz::remote
