// The exports of libVordelZAZClient.so: its class information and factory
// (null when the control's creation fails, e.g. without its skin pack).
#include "platform/embedding/ControlExports.h"
#include "viewer/control/CVordelZAZClientCtrl.h"

VORDEL_DEFINE_CONTROL_EXPORTS(viewer::CVordelZAZClientCtrl)
