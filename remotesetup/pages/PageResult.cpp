/*
 * Maps each page result to the fixed upper-case message the operator sees.
 */
#include "remotesetup/pages/PageResult.h"

namespace vordel::remotesetup {

std::u16string_view pageResultText(PageResult result)
{
    switch (result) {
    case PageResult::None: return u"";
    case PageResult::NoData: return u"NO DATA FROM THE DVR FOR THIS PAGE";
    case PageResult::Sending: return u"SENDING UPDATE...";
    case PageResult::Complete: return u"UPDATE COMPLETE";
    case PageResult::NotSent: return u"UPDATE FAILED: NOT SENT TO THE DVR";
    case PageResult::Refused: return u"UPDATE REFUSED BY THE DVR";
    case PageResult::LinkEnded: return u"CONNECTION ENDED BEFORE THE DVR ANSWERED";
    case PageResult::NotConnected: return u"NOT CONNECTED";
    }
    // Reached only by a value outside the enumerators; it gives the same empty text as None.
    return u"";
}

} // namespace vordel::remotesetup
