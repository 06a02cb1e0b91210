#pragma once

#include <string>
#include <vector>

namespace tervona::app {

// Each command takes the arguments after its name and returns the exit status:
// 0 done, 1 the work failed (message on stderr), 2 bad arguments (usage on stderr).
int runEncodeCommand(const std::vector<std::string>& args);
int runRenderCommand(const std::vector<std::string>& args);
int runPrintCommand(const std::vector<std::string>& args);
int runBatchCommand(const std::vector<std::string>& args);
int runItemsCommand(const std::vector<std::string>& args);
int runGradeCommand(const std::vector<std::string>& args);
int runJournalCommand(const std::vector<std::string>& args);
int runReprintCommand(const std::vector<std::string>& args);

}  // namespace tervona::app
