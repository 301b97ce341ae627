#pragma once

// Names the system's zone in TZ when nothing does. Without TZ the C library checks the
// zone file again on every local time conversion, which makes reading a long schedule
// spend most of its time in file-system calls; the zone is the same one either way.
void PinLocalTimeZone();
