#pragma once

#include "linkapi/LinkRecords.h"
#include "platform/Window.h"

#include <cstdint>

// The recorder link library. Every outcome of a call comes back later as a
// message posted to the session's window (see common/Messages.h):
// 1445 connect result, 1446 closed, 1425/1625/1635/1645 a packet, 1637 bulk
// data, 1639/1640 talk channel ready/closed, 1428/1628/1638/1648 menu
// information invalidated, 1647 menu timer. Payload pointers handed over in a
// message are valid until its handler returns; the receiver frees nothing.

using NSMG_SESSION = void*;

// Each user of the library (a control) initialises it once and uninitialises
// it once; the last to leave waits for name lookups still running.
int NSMGAPI_Initialize();
int NSMGAPI_Uninitialize();
// Creates a session that posts its messages to `window`.
NSMG_SESSION NSMGAPI_Create(platform::Window* window);
// Nonzero: the attempt started; the outcome comes as message 1445.
int NSMGAPI_Connect(NSMG_SESSION session, const _tagConnectSocketInfo* info);
// After a successful 1445; zero means the caller should disconnect.
int NSMGAPI_SendInitPacketData(NSMG_SESSION session);
// `data` may be null with length 0; nonzero: accepted for sending.
int NSMGAPI_SendPacketData(NSMG_SESSION session, std::uint16_t type, const std::uint8_t* data, std::uint32_t length);
// Bulk bytes that follow a header packet of the same type (talk audio).
int NSMGAPI_SendTypeStreamData(NSMG_SESSION session, std::uint16_t type, const std::uint8_t* data,
                               std::uint32_t length);
// Copies the recorder's menu section; *length in: capacity, out: bytes copied. Nonzero: success.
int NSMGAPI_ReadMenuInfo(NSMG_SESSION session, std::uint32_t section, std::uint8_t* buffer, std::uint32_t* length);
// Sends one menu section; 1: success.
int NSMGAPI_WriteMenuInfo(NSMG_SESSION session, std::uint32_t section, const std::uint8_t* buffer,
                          std::uint32_t length);
// Ends the connection; the session may connect again. Safe from any thread.
int NSMGAPI_Disconnect(NSMG_SESSION session);
int NSMGAPI_Destroy(NSMG_SESSION session);
