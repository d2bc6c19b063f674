/*
 * Turns scenario JSON into texts and queued answers for a scripted user, throwing ScenarioError
 * that names the step on any malformed value. QueueAnswer reads one answer; QueueScenarioAnswers
 * queues the answers of a scenario's steps in order and skips every other step.
 */
#include "tools/scenario_answers.h"

#include <cstdint>

#include "contract/names.h"

namespace navisaz {

using Json = nlohmann::json;

std::u16string ScenarioText(const Json& value, const std::string& where) {
    if (!value.is_string())
        throw ScenarioError{where + ": a text is expected"};
    return Widen(value.get<std::string>());
}

// One answer of the user at the host.
void QueueAnswer(sim::ScriptedOperator& user, const Json& answer, const std::string& where) {
    if (answer.is_string()) {
        const std::string word = answer.get<std::string>();
        // Only the bare words "esc" and "enter" are accepted; any other string throws.
        if (word == "esc")
            return user.QueueEscape();
        if (word == "enter")
            return user.QueueEnter();
        throw ScenarioError{where + ": an answer is \"esc\", \"enter\" or an object"};
    }
    // An object answer must have exactly one member, as in {"point": [1, 2]}.
    if (!answer.is_object() || answer.size() != 1) {
        throw ScenarioError{where +
                            ": an answer is one of point, select, text, integer, esc, enter"};
    }
    // The answer's one member, held while it is read (items() is a temporary view).
    const auto member = answer.begin();
    const std::string kind = member.key();
    const Json& value = member.value();
    if (kind == "point") {
        // A point takes two or three numbers, with z defaulting to 0: [1, 2] queues (1, 2, 0).
        if (!value.is_array() || value.size() < 2 || value.size() > 3) {
            throw ScenarioError{where + ": a point is [x, y] or [x, y, z]"};
        }
        for (const Json& coordinate : value) {
            if (!coordinate.is_number())
                throw ScenarioError{where + ": coordinates are numbers"};
        }
        return user.QueuePoint(value[0].get<double>(), value[1].get<double>(),
                               value.size() == 3 ? value[2].get<double>() : 0);
    }
    if (kind == "select") {
        if (!value.is_array())
            throw ScenarioError{where + ": select takes a list of handles"};
        std::vector<std::u16string> handles;
        for (const Json& handle : value)
            handles.push_back(ScenarioText(handle, where + " (handle)"));
        return user.QueueSelection(std::move(handles));
    }
    if (kind == "text")
        return user.QueueText(ScenarioText(value, where));
    if (kind == "integer") {
        if (!value.is_number_integer())
            throw ScenarioError{where + ": integer takes a whole number"};
        // The range is checked before get<std::int32_t>, which would otherwise wrap: 3000000000 is
        // unsigned and above INT32_MAX, so it throws, while -5 fits.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<std::int64_t>() >= INT32_MIN &&
                                                           value.get<std::int64_t>() <= INT32_MAX;
        if (!fits)
            throw ScenarioError{where + ": integer " + value.dump() + " is out of range"};
        return user.QueueInteger(value.get<std::int32_t>());
    }
    throw ScenarioError{where + ": unknown answer \"" + kind + "\""};
}

void QueueScenarioAnswers(sim::ScriptedOperator& user, const Json& scenario) {
    // A scenario that is not an object yields null here, which fails the array check and throws; a
    // missing steps key queues nothing.
    const Json steps = scenario.is_object() ? scenario.value("steps", Json::array()) : Json();
    if (!steps.is_array())
        throw ScenarioError{"steps: a list is expected"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps that are not objects, or carry no answer, are skipped here without complaint.
        if (steps[i].is_object() && steps[i].contains("answer"))
            QueueAnswer(user, steps[i]["answer"], "step " + std::to_string(i + 1));
    }
}

}  // namespace navisaz
