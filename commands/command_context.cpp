/*
 * Picks a selection's first entity, putting the sentence saying what was not picked before a host
 * failure, and runs commands so that any escaping exception becomes an error message.
 */
#include "commands/command_context.h"

#include "contract/names.h"

namespace navisaz {

EntityPtr FirstPicked(AcadSelectionSet& set, const char* nonePicked) {
    try {
        return set.Item(Variant(std::int32_t{0}));
    } catch (const HostError& error) {
        throw StepFailed(nonePicked, error);
    }
}

void RunGuarded(Platform& platform, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        platform.ShowError(Widen(error.what()));
    }
}

}  // namespace navisaz
