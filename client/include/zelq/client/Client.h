#pragma once
// The client side of the command protocol, shared by the studio, the presenter and the
// end-to-end tests.
//
// Who owns what:
//   TConnection  settings of one server (host, port, time-out, IPv6, TLS) and the session of
//                its log-on. Plain value; copy it to talk to the same server from another thread.
//   TCommand     one request: the caller owns it and the lines it adds; it refers to (does not
//                own) a TConnection, which must outlive it. Owns its output, statistic and table.
//   TCommandTable, TValue   the typed result table of a reply, owned by its TCommand.
//   TConnectionStream       the reply bytes of one exchange and their parser.
//
// Threads: nothing here is shared behind the caller's back. An object is used by one thread at a
// time; const members of TConnection (SendLines, SendBytes) may run on several threads at once as
// long as nobody changes the settings meanwhile. Every exchange opens its own TCP connection and
// closes it before returning, so no socket outlives a call.
//
// Errors never escape as exceptions: every operation that can fail returns false and a text.
#include "zelq/client/Command.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/Connection.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/client/Value.h"
