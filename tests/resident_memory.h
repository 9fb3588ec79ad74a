// Resident memory of this process, for figures that show growth and for bounds on it.
#pragma once

long resident_kib();

// The most it has been since the process started.
long peak_resident_kib();
