// The exports of libVordel_RemoteSetup.so: its class information and factory.
#include "platform/embedding/ControlExports.h"
#include "remotesetup/control/CVordel_RemoteSetupCtrl.h"

VORDEL_DEFINE_CONTROL_EXPORTS(vordel::remotesetup::CVordel_RemoteSetupCtrl)
