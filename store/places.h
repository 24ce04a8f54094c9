// The place numbers shown after "AT LINE #": one fixed number for every operation that can
// fail, so that support staff can tell where. A number never changes once released; new
// places take new numbers. docs/error-places.md lists them all.
#pragma once

#include <span>

namespace spc {

enum class Place : int {
  // Data manager start-up (100-129)
  kReadSystemParameters = 100,
  kMakeFamilyDir = 110,
  kMakeVolumeDir = 111,
  kVolumeLabelFile = 120,
  kCreateVolumeLabels = 121,
  kReadVolumeLabel = 122,
  kSaveVolumeLabel = 123,
  // Data manager menus, hand-off and program starts (130-199)
  kStartPackageMenu = 130,
  kStartProgram = 131,
  kWriteStatusHandoff = 132,
  kDosShell = 133,
  // Volumes (200-249)
  kChangeVolumeFamilyDir = 200,
  kChangeVolumeDir = 201,
  // Products and characteristics (300-399)
  kOpenLibrary = 300,
  kReadProduct = 301,
  kWriteProduct = 302,
  kCountProducts = 303,
  kOpenCharacteristicFile = 310,
  kReadCharacteristic = 311,
  kWriteCharacteristic = 312,
  kDeleteCharacteristicFile = 313,
  // Studies and samples (400-499)
  kOpenSampleFile = 400,
  kReadStudyHeader = 401,
  kWriteStudyHeader = 402,
  kReadSampleRecord = 403,
  kWriteSampleRecord = 404,
  kCountSamples = 405,
  kReadDeletedMarker = 406,
  kDeleteSampleFile = 407,
  // Sample data entry PK-ENT (420-439)
  kEntryOpenCharacteristicFile = 420,
  kEntryReadCharacteristic = 421,
  kEntryOpenSampleFile = 422,
  kEntryReadSample = 423,
  kEntryWriteSample = 424,
  kEntryCountSamples = 425,
  kEntryOpenCorrectiveFile = 426,
  kEntryReadCorrective = 427,
  kEntryWriteCorrective = 428,
  kEntryReadImportFile = 429,
  kEntryHandBack = 430,
  kEntryReadVolumeLabel = 431,
  // dBASE/Lotus translation PK-BASE (440-449)
  kTranslationMakeFolder = 440,
  kTranslationWriteDbf = 441,
  kTranslationWriteCsv = 442,
  kTranslationHandBack = 443,
  kTranslationReadVolumeLabel = 444,
  kTranslationOpenCharacteristicFile = 445,
  kTranslationReadCharacteristic = 446,
  kTranslationOpenSampleFile = 447,
  kTranslationReadSamples = 448,
  // Corrective action files and the purge (450-499)
  kOpenCorrectiveFile = 450,
  kReadCorrectiveRecord = 451,
  kDeleteCorrectiveFile = 452,
  kPurgeReadSample = 460,
  kPurgeOpenNewSampleFile = 461,
  kPurgeWriteNewSample = 462,
  kPurgeOpenNewCorrectiveFile = 463,
  kPurgeWriteNewCorrective = 464,
  kPurgeFlushNewFile = 465,
  kPurgeReplaceSampleFile = 466,
  kPurgeReplaceCorrectiveFile = 467,
  kPurgeRemoveLeftover = 468,
  kPurgeClearBackups = 469,
  kPurgeCountCorrective = 470,
  // Report preparation and batch (500-599)
  kTestTranslationProgram = 500,
  // Control limits and report parameters (550-599)
  kReadLimits = 550,
  kWriteLimits = 551,
  kMeasureLimitsFile = 360,
  kReadReportParameters = 552,
  kWriteReportParameters = 553,
  // Report program (600-699): start-up, menu, data table and printing (600-649)
  kReportStartManager = 600,
  kReportStartPackageMenu = 601,
  kReportStartCapability = 602,
  kReportStartPlotting = 603,
  kReportReadCorrectiveCodes = 610,
  kReportReadSampleFlags = 611,
  kReportPrintDataTable = 620,
  kReportTestPlotDriver = 630,
  // The chart, its printouts and the plotting program (650-699)
  kChartPrintScreen = 660,
  kChartFormFeed = 661,
  kChartStartPlotter = 663,
  kPlotMakeFolder = 680,
  kPlotWriteChart = 681,
  kPlotStartReport = 682,
  // Capability program PK-CAP (700-749)
  kCapPrint = 700,
  kCapPrintScreen = 701,
  kCapStartProgram = 702,
  // Batch printing of the report program (also 700-749)
  kReportBatchPrintScreen = 710,
  kReportBatchEmptyLines = 711,
  kReportBatchStartCapability = 712,
  kReportBatchStartManager = 713,
  // Status report PK-STA (750-769)
  kStatusReadHandoffFile = 750,
  kStatusReadParameters = 751,
  kStatusReadVolumeLabel = 752,
  kStatusOpenLibrary = 753,
  kStatusReadProduct = 754,
  kStatusCountProducts = 755,
  kStatusOpenCharacteristicFile = 756,
  kStatusReadCharacteristic = 757,
  kStatusCountCharacteristics = 758,
  kStatusOpenSampleFile = 759,
  kStatusReadSample = 760,
  kStatusCountSamples = 761,
  kStatusPrint = 762,
  kStatusStartPackageMenu = 763,
  // Zone analysis and multi charts ZONEMULT (770-789)
  kZoneReadVolumeLabel = 770,
  kZoneOpenLibrary = 771,
  kZoneReadProduct = 772,
  kZoneCountProducts = 773,
  kZoneOpenCharacteristicFile = 774,
  kZoneReadCharacteristic = 775,
  kZoneCountCharacteristics = 776,
  kZoneOpenSampleFile = 777,
  kZoneReadSample = 778,
  kZoneCountSamples = 779,
  kZonePrintScreen = 780,
  kZonePrint = 781,
  kZoneStartManager = 782,
  // Transfer program (800-899)
  kTransferMakeDir = 800,
  kTransferRemoveDir = 801,
  kTransferTestGageLibrary = 810,
  kTransferOpenGageLibrary = 811,
  kTransferReadGage = 812,
  kTransferRewriteGage = 813,
  kTransferOpenTransferFile = 820,
  kTransferWriteTransfer = 821,
  kTransferStartStudy = 830,
  // Calibration gage library GAGE-LIB (900-949)
  kLibraryReadSettings = 900,
  kLibraryWriteSettings = 901,
  kLibraryReadSystemParameters = 902,
  kLibraryMakeDir = 905,
  kLibraryRemoveDir = 906,
  kLibraryTestGageLibrary = 910,
  kLibraryOpenGageLibrary = 911,
  kLibraryReadGage = 912,
  kLibraryRewriteGage = 913,
  kLibraryAppendGage = 914,
  kLibraryTestTransferFile = 920,
  kLibraryOpenTransferFile = 921,
  kLibraryReadTransfers = 922,
  kLibraryStartPackageMenu = 930,
  // Gage-study programs GR-QUICK, GR-FULL, GR-BIAS and GR-SLOPE (950-999)
  kGageReadSystemParameters = 950,
  kGageMakeFolder = 951,
  kGageWriteStudy = 952,
  kGageReplaceStudy = 953,
  kGageReadStudy = 954,
  kGageListStudies = 955,
  kGageReadCsv = 960,
  kGagePrint = 970,
  kGagePrintChart = 971,
  kGageStartTransfer = 980,
  kGageStartPackageMenu = 981,
  // Package menu PK-MAN and its system set-up (1000-1049)
  kMenuReadSystemParameters = 1000,
  kMenuMakeDataFolder = 1001,
  kMenuWriteSystemParameters = 1002,
  kMenuPlaceSystemParameters = 1003,
  kMenuWriteStatusHandoff = 1004,
  kMenuStartProgram = 1005,
  kMenuReadVolumeLabel = 1006,
};

struct PlaceInfo {
  Place place;
  const char* program;
  const char* what;
};

// Every place with the program it belongs to and what fails there.
std::span<const PlaceInfo> AllPlaces();

inline int PlaceNumber(Place p) {
  return static_cast<int>(p);
}

}  // namespace spc
