#pragma once
// The main server's hold on the process-wide database list and connection list: the one
// place where start-up makes them, a start resets and fills them and a stop clears them.
// Called on the main thread only (counts from any thread).
#include <string>

namespace zelq::runtime {

class TMainServer;

void CreateServerLists();
void FreeServerLists();
// Hands log-on what it takes from the settings (Sys password check, idle limit, domain
// log-on); before every start.
void ConfigureSessions(const TMainServer& iServer);
// Makes the lists' locks admit again after an earlier stop.
void ResetServerLists();
// Frees every database without saving it and ends every session.
void ClearServerLists();
// Loads one configured database directory; false with the reason in oError.
bool LoadServerDatabase(const std::string& iDirectory, std::string& oError);
int LoadedDatabaseCount();
int OpenSessionCount();

}  // namespace zelq::runtime
