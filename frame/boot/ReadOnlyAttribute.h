#pragma once
/// Inspector metadata of a settings field: the field is shown but cannot be edited. No run-time effect.
struct ReadOnlyAttribute {};
