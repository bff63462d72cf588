// A map search the user asks for while the map search index is in use (a scan or search
// that a client, the moving map or a window runs and that lets events run) waits for it and
// runs once it is free: a box telling him to try again would hold the running scan until he
// answered it.
#pragma once

#include <functional>

class QObject;

namespace mapview {

// Runs request at once when the index is free and busy (when given) says no; otherwise from
// the event loop once both hold, looked at every 50 ms. One request of a requester waits at
// a time (a later one takes its place), and it goes with the requester, or when the program
// ends.
void RunWhenMapIndexFree(QObject& requester, std::function<void()> request, std::function<bool()> busy = {});

}  // namespace mapview
