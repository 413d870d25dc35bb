// Nothing but a version resource matters in the sample libraries.
extern "C" {
__declspec(dllexport) int zor_version_sample = 0;
}
