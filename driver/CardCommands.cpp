// Card commands on the card's registers. Not served yet: every command returns its record
// unchanged.
#include "driver/CardCommands.h"

NTSTATUS CardCommandIoctl(PDRAVO_DEVICE_EXTENSION dx, CardCommand* command) {
  return STATUS_SUCCESS;
}
