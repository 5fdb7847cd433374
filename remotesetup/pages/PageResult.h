#pragma once

#include <string_view>

namespace vordel::remotesetup {

// What a page tells the operator about its data and its last UPDATE.
enum class PageResult {
    None,          // nothing to say
    NoData,        // the recorder did not deliver this page's section whole
    Sending,       // UPDATE sent, the recorder has not answered yet
    Complete,      // the recorder took every change
    NotSent,       // the write did not reach the recorder
    Refused,       // the recorder refused the change (the session ends)
    LinkEnded,     // the session ended before the recorder answered
    NotConnected,  // UPDATE without a logged-in session
};

// The standard text of a result (upper-case English); empty for None.
std::u16string_view pageResultText(PageResult result);

} // namespace vordel::remotesetup
