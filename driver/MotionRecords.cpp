// Motion records and batch start. Not served yet: a record is taken and nothing starts.
#include "driver/MotionRecords.h"

NTSTATUS CardMoveIoctl(PDRAVO_DEVICE_EXTENSION dx, MotionRecord* record) { return STATUS_SUCCESS; }
