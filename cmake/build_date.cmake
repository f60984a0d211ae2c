# Writes the build's date into OUTPUT as HYDROVET_BUILD_DATE ("2025-05-14", UTC; SOURCE_DATE_EPOCH
# fixes it for reproducible builds). The file is rewritten only when the date changes, so that
# what includes it is compiled again once a day at most.
string(TIMESTAMP today "%Y-%m-%d" UTC)
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#define HYDROVET_BUILD_DATE \"${today}\"\n" @ONLY)
