#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The saved text of a round through the interface from C, or what went wrong.
const char* c_client_round(void);

#ifdef __cplusplus
}
#endif
