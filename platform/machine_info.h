// What the score message's machine identifier is made of: on Windows the
// volume serial of the current drive, the logical drive mask and the computer
// name; here their nearest Linux equivalents.
#ifndef KV_PLATFORM_MACHINE_INFO_H
#define KV_PLATFORM_MACHINE_INFO_H

#include <stdint.h>

// The file-system id of the root file system (derived from its UUID on ext4);
// 0 when it cannot be read.
uint32_t VolumeSerialNumber();

// One bit per distinct block device mounted from /dev, in mount order, the
// way Windows gives one bit per drive letter; at most 26 bits.
uint32_t LogicalDriveMask();

// The host name into a zero-filled buffer; 0 when it cannot be read (the
// buffer then holds an empty string), 1 otherwise.
int ComputerName(char* out, int outSize);

#endif
