#pragma once
// Deletes every record of the application-wide command-input history (none is kept yet).
void ClearCommandInputHistory();
