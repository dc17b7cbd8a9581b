// Filled in by the framework's own code.
