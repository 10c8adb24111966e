#pragma once

#include <map>
#include <set>
#include <string>

namespace zubo::crashreport {

// The report parameters and conditions, ordered by plain byte comparison of their texts.
using ParamTable = std::map<std::string, std::string>;
using ConditionTable = std::map<std::string, std::set<std::string>>;

// The parameter that names the service's application key: a credential, kept out of every log and
// every file written to disk.
inline constexpr const char* kAppKeyParam = "appkey";

// "client_v" as an upload carries it: a version without "(" gets the file version in parentheses,
// one that begins with "(" gets it in front, any other stays. fileVersion is "unknown" when the
// executable has none.
std::string CompleteClientVersion(const std::string& clientVersion, const std::string& fileVersion);
// {"branch":[branch],"key":["value",...],...}, compact, the branch first when set; empty when there
// is neither a branch nor a condition.
std::string ConditionsToJson(const std::string& branch, const ConditionTable& conditions);
// key ":" value joined by "-" in key order, nothing escaped.
std::string JoinParams(const ParamTable& params);
// The table as one compact JSON object of strings, in key order: the form that keeps every text
// whole.
std::string ParamsToJson(const ParamTable& params);

}  // namespace zubo::crashreport
