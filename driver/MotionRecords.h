// Motion records: one axis move per record, collected in batches and started together.
#pragma once

#include "driver/DeviceExtension.h"

// Takes one record (the axis field is replaced by the axis within its card).
NTSTATUS CardMoveIoctl(PDRAVO_DEVICE_EXTENSION dx, MotionRecord* record);
