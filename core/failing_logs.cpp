// The logs whose failure was said and that have not been written since.
#include "core/failing_logs.h"

#include "platform/state_reset.h"

#include <set>

namespace core {

namespace {
std::set<std::string> failingLogs;
const platform::StateReset failingLogsReset{"core/failing_logs", [] { failingLogs.clear(); }};
}  // namespace

bool FirstFailureOfLog(const std::string& path) { return failingLogs.insert(path).second; }

void LogWritten(const std::string& path) { failingLogs.erase(path); }

}  // namespace core
