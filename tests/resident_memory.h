// Resident memory of this process, for figures that show growth and for bounds on it.
#pragma once

long resident_kib();
