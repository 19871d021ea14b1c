#pragma once

// The signature library behind the module launch and the updater's install: Authenticode verification of
// Windows programs and libraries (PE files) against the deployment's trusted roots.

#include <string>

namespace platform::signature {

// Answers 0 when the file's signature verifies, any other value when it does not. In both cases the buffer
// receives a zero-terminated English text that names the outcome (cut to length - 1 bytes, never splitting a
// UTF-8 sequence); a length of 0 or less writes nothing. A file without a signature does not verify: its text
// is "The file is not signed" followed by CR LF.
int VerifySignature(const char* path, char* buffer, int length);

// Answers 0 when the signer's details could be read; the buffer then holds the signer's subject, issuer,
// serial number and validity period, one per line ending in CR LF. Any other value: the buffer holds the
// reason. The buffer rules are those of VerifySignature. This call reads; it does not verify.
int ReturnSigningInfo(const char* path, char* buffer, int length);

// The same two calls on a file the caller has open (read from offset 0, never by its name), so that the file
// checked is the file the caller goes on to use: the launch starts exactly the file it verified. The
// descriptor stays open and keeps its file position.
int VerifyOpenFile(int descriptor, char* buffer, int length);
int ReturnOpenFileSigningInfo(int descriptor, char* buffer, int length);

// The PEM file of the trusted roots for signers and timestamp authorities (the deployment's TrustedRoots).
// An empty path means the system's default trust store. Kept for the whole process; safe to call at any time.
void SetTrustedRoots(const std::string& pemPath);

} // namespace platform::signature
