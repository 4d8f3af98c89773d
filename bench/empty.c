/* A program that does nothing: the floor of process start-up and teardown. */
int main(void) { return 0; }
