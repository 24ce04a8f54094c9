#include "store/places.h"

namespace spc {
namespace {

constexpr PlaceInfo kPlaces[] = {
    {Place::kReadSystemParameters, "IRX-MAN", "reading SP.DAT at start-up"},
    {Place::kMakeFamilyDir, "IRX-MAN", "creating the family data directory at start-up"},
    {Place::kMakeVolumeDir, "IRX-MAN", "creating the volume directory at start-up"},
    {Place::kVolumeLabelFile, "IRX-MAN", "reading or writing the volume label file VOL-LBL"},
    {Place::kStartPackageMenu, "IRX-MAN", "starting the package menu PK-MAN"},
    {Place::kStartProgram, "IRX-MAN", "starting another program of the package"},
    {Place::kWriteStatusHandoff, "IRX-MAN", "writing PK-TMP for the status report"},
    {Place::kDosShell, "IRX-MAN", "running the DOS shell"},
    {Place::kChangeVolumeFamilyDir, "IRX-MAN", "creating the family data directory on a change of volume"},
    {Place::kChangeVolumeDir, "IRX-MAN", "creating the volume directory on a change of volume"},
};

}  // namespace

std::span<const PlaceInfo> AllPlaces() { return kPlaces; }

}  // namespace spc
