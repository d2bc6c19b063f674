#pragma once

// What a scenario file says of the user at the host: its answers, in the order the host asks.
// Shared by the headless runner and our automation server, whose user answers from the same file.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/operator.h"

namespace navisaz {

// A scenario that cannot run: the message says what is wrong and where.
struct ScenarioError {
    std::string message;
};

std::u16string ScenarioText(const nlohmann::json& value, const std::string& where);

// One answer of the user at the host.
void QueueAnswer(sim::ScriptedOperator& user, const nlohmann::json& answer,
                 const std::string& where);

// Every answer of a scenario's steps, in order.
void QueueScenarioAnswers(sim::ScriptedOperator& user, const nlohmann::json& scenario);

}  // namespace navisaz
